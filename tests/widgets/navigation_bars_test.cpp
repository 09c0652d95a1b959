/*
 * Checks the navigation widgets: the floating bar, the side rail, the drawer that hosts a rail,
 * and the page header. Helpers build three tabs whose taps append their label to a log, plus a
 * floating bar placed on a fixture's page. settle() jumps each running tab animation to its end so
 * final values can be read at once. Tests cover out-of-range selection, pressing and dragging off
 * a tab, relayout on selection change, background choice by window width and opaque flag with
 * backdrop caching, a drawer closing before a tab's action runs, instant motion, and the header's
 * centring and back button.
 */
#include "app/shared/widgets/navigation/app_drawer.h"
#include "app/shared/widgets/navigation/app_floating_navbar.h"
#include "app/shared/widgets/navigation/app_header.h"
#include "app/shared/widgets/navigation/app_header_button.h"
#include "app/shared/widgets/navigation/app_side_navbar.h"
#include "app/shared/widgets/navigation/navbar_tab.h"
#include "app/shared/widgets/typography/app_text.h"
#include "app/core/theme/app_motion.h"
#include "tests/widgets/root_fixture.h"

#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace {
// This colour is passed to every bar and checked as the face colour of the selected tab.
const QColor highlight = QColor::fromRgba(0xFFD6EEFF);

// All three items share the icon name "home"; only the labels differ. Each tap lambda copies `log`
// and its own `label`, so it stays valid after the loop.
QList<FloatingNavbarItem> items(QStringList *log)
{
    QList<FloatingNavbarItem> out;
    for (const char *name : {"Home", "Ranking", "Profile"}) {
        const QString label = QString::fromLatin1(name);
        out << FloatingNavbarItem{QStringLiteral("home"), label, [log, label] { *log << label; }};
    }
    return out;
}

// A floating bar of the three tabs, the first selected, 120 high at y 600 across `root`'s page; taps go to `log`.
AppFloatingNavbar *floatingBarOn(RootFixture &root, QStringList *log)
{
    // Index 0 selects Home. The bar is parented to the page, so the fixture owns it and clicks
    // reach it through the window.
    auto *bar = new AppFloatingNavbar(items(log), 0, highlight, root.page);
    bar->setGeometry(0, 600, root.window.width(), 120);
    bar->show();
    return bar;
}

// Only running animations are jumped to their duration; finished or idle ones are left alone,
// since they already hold their final values.
void settle(NavbarTab *tab)
{
    for (QVariantAnimation *a : tab->animations())
        if (a->state() == QAbstractAnimation::Running)
            a->setCurrentTime(a->duration());
}
} // namespace

TEST(NavigationBars, SelectedIndexOutsideTheListSelectsNothing)
{
    QStringList log;
    // Both -1 and 3, one past the last of three items, select no tab on either bar kind, and every
    // ledge stays 0. The tab count still matches the item list.
    for (int index : {-1, 3}) {
        AppFloatingNavbar floating(items(&log), index, highlight);
        AppSideNavbar side(items(&log), index, highlight, false);
        for (NavbarTab *tab : floating.tabs() + side.tabs()) {
            EXPECT_FALSE(tab->isSelected()) << index;
            EXPECT_DOUBLE_EQ(tab->ledge(), 0);
        }
        EXPECT_EQ(floating.tabs().size(), 3);
    }
    AppFloatingNavbar floating(items(&log), 1, highlight);
    EXPECT_TRUE(floating.tabs()[1]->isSelected());
    // The selected tab alone stands on a ledge of ledgeDepth and wears the highlight colour. Its
    // labelFactor is 1 while unselected tabs show no label (factor 0).
    EXPECT_DOUBLE_EQ(floating.tabs()[1]->ledge(), NavbarTab::ledgeDepth);
    EXPECT_EQ(floating.tabs()[1]->faceColor(), highlight);
    EXPECT_DOUBLE_EQ(floating.tabs()[0]->labelFactor(), 0);
    EXPECT_DOUBLE_EQ(floating.tabs()[1]->labelFactor(), 1);
}

TEST(NavigationBars, PressAndDragOffCancels)
{
    RootFixture root(QSize(500, 800));
    QStringList log;
    AppFloatingNavbar *bar = floatingBarOn(root, &log);
    NavbarTab *home = bar->tabs()[0];
    const QPoint centre = home->mapTo(&root.window, home->rect().center());
    pressInWindow(&root.window, centre);
    EXPECT_TRUE(home->isPressed());
    // While pressed, the target offset equals ledgeDepth: the face sinks by the same depth as the
    // ledge it stands on.
    EXPECT_DOUBLE_EQ(home->targetOffset(), NavbarTab::ledgeDepth); // the selected tab sinks onto its ledge
    // Moving 150 px up leaves the tab, which clears the press. After settling, the face is back at
    // offset 0 and the release off the tab logs no tap.
    moveInWindow(&root.window, centre + QPoint(0, -150));
    EXPECT_FALSE(home->isPressed());
    settle(home);
    EXPECT_DOUBLE_EQ(home->faceOffset(), 0);
    releaseInWindow(&root.window, centre + QPoint(0, -150));
    EXPECT_TRUE(log.isEmpty());
    clickInWindow(&root.window, bar->tabs()[2]->mapTo(&root.window, bar->tabs()[2]->rect().center()));
    EXPECT_EQ(log, QStringList{QStringLiteral("Profile")});
    // The fade strip lets clicks through to the page under it.
    const int before = root.pageTaps;
    // The page button is moved to y 640–680, inside the bar's 600–720 band. The click at (20, 660)
    // therefore lands in the bar's area but must reach the page.
    root.pageButton->setGeometry(0, 640, 60, 40);
    clickInWindow(&root.window, QPoint(20, 660));
    EXPECT_EQ(root.pageTaps, before + 1);
}

// The owner changes the selection twice: each time the row is laid out again, so the selected tab has room
// for its label and the one left behind shrinks back to its icon.
TEST(NavigationBars, FloatingRowFollowsTheSelection)
{
    RootFixture root(QSize(450, 800));
    QStringList log;
    AppFloatingNavbar *bar = floatingBarOn(root, &log);
    // The selection moves to Ranking and then Profile. Each time, every tab must end at its own
    // size hint after animations settle and posted layout events run.
    for (int index : {1, 2}) {
        bar->setSelectedIndex(index);
        for (NavbarTab *tab : bar->tabs())
            settle(tab);
        QCoreApplication::processEvents();
        for (NavbarTab *tab : bar->tabs())
            EXPECT_EQ(tab->size(), tab->sizeHint()) << index << " " << tab->label().toStdString();
        // Tab 0 is unselected in both passes, so the selected tab being more than 30 px wider
        // shows the room its label takes.
        EXPECT_GT(bar->tabs()[index]->width(), bar->tabs()[0]->width() + 30) << index;
        // The highlight pill must enclose the whole geometry of the selected tab.
        EXPECT_TRUE(bar->pillRect().contains(QRectF(bar->tabs()[index]->geometry()))) << index;
    }
}

TEST(NavigationBars, SideRailBackgroundTable)
{
    QStringList log;
    struct Row {
        QSize window;
        bool opaque;
        AppSideNavbar::Background expected;
    } rows[] = {
        {QSize(700, 800), true, AppSideNavbar::Background::opaque},
        {QSize(700, 800), false, AppSideNavbar::Background::clear},
        {QSize(1000, 800), true, AppSideNavbar::Background::frosted},
        {QSize(1000, 800), false, AppSideNavbar::Background::frosted},
    };
    for (const Row &r : rows) {
        RootFixture root(r.window);
        auto *rail = new AppSideNavbar(items(&log), 1, highlight, r.opaque, root.page);
        rail->setGeometry(0, 0, 140, 600);
        rail->show();
        EXPECT_EQ(rail->background(), r.expected) << r.window.width() << r.opaque;
        const QImage img = root.window.grab().toImage();
        // (70, 5) lies in the middle of the 140 px rail. Column 139 is the rail's last column,
        // where its right border is drawn.
        const QColor middle = img.pixelColor(70, 5);
        if (r.expected == AppSideNavbar::Background::opaque) {
            EXPECT_EQ(middle, QColor(Qt::white));
            EXPECT_NE(img.pixelColor(139, 5), QColor(Qt::white)); // the right border
        }
        if (r.expected == AppSideNavbar::Background::frosted) {
            // backdropBuilds counts how often the frosted backdrop was made. A repaint reuses it,
            // while a resize to 140×500 builds it again.
            EXPECT_EQ(rail->backdropBuilds(), 1);
            rail->update();
            root.window.grab();
            EXPECT_EQ(rail->backdropBuilds(), 1); // cached
            rail->resize(140, 500);
            root.window.grab();
            EXPECT_EQ(rail->backdropBuilds(), 2); // rebuilt on resize
        }
    }
}

TEST(NavigationBars, SideTabInAnOpenDrawerClosesItFirst)
{
    RootFixture root(QSize(700, 800));
    QStringList log;
    AppDrawer *drawer = nullptr;
    QList<FloatingNavbarItem> its = items(&log);
    // Tab 1's action logs the drawer's state at the moment it runs. The expected "closed" shows
    // the drawer closes before the action. `drawer` is captured by reference because it is
    // assigned only after the lambda exists.
    its[1].onTap = [&] { log << (drawer->isOpen() ? QStringLiteral("open") : QStringLiteral("closed")); };
    auto *rail = new AppSideNavbar(its, 0, highlight, true);
    drawer = new AppDrawer(rail, root.page);
    drawer->setGeometry(root.page->rect());
    drawer->open();
    // Jumping to slideMs finishes the opening slide so the drawer is fully open before the tab is
    // activated.
    drawer->animation()->setCurrentTime(AppDrawer::slideMs);
    rail->tabs()[1]->activate();
    EXPECT_EQ(log, QStringList{QStringLiteral("closed")});
    EXPECT_FALSE(drawer->isOpen());
    // Not in a drawer: the action just runs.
    QStringList plain;
    AppSideNavbar free(items(&plain), 0, highlight, false);
    free.tabs()[0]->activate();
    EXPECT_EQ(plain, QStringList{QStringLiteral("Home")});
    // Escape and a click beside the panel close the drawer.
    drawer->open();
    QTest::keyClick(drawer, Qt::Key_Escape);
    EXPECT_FALSE(drawer->isOpen());
    drawer->open();
    drawer->animation()->setCurrentTime(AppDrawer::slideMs);
    // x 650 in a 700 px window lies right of the rail's panel, on the scrim.
    clickInWindow(&root.window, QPoint(650, 400));
    EXPECT_FALSE(drawer->isOpen());
}

// A rail without its opaque flag paints no background; in the drawer it lies on the drawer's own sheet, not
// straight on the scrim.
TEST(NavigationBars, TheDrawerPaintsASheetUnderItsPanel)
{
    RootFixture root(QSize(700, 800));
    QStringList log;
    auto *drawer = new AppDrawer(new AppSideNavbar(items(&log), 0, highlight, false), root.page);
    drawer->setGeometry(root.page->rect());
    drawer->open();
    drawer->animation()->setCurrentTime(AppDrawer::slideMs);
    const QImage shot = drawer->grab().toImage();
    // (4, 4) sits over the rail that paints nothing itself, so the colour there comes from the
    // drawer's sheet. Column 650 shows the scrim beside the sheet.
    EXPECT_EQ(shot.pixelColor(4, 4), drawer->theme().colorScheme.surface);
    EXPECT_NE(shot.pixelColor(650, 4), drawer->theme().colorScheme.surface) << "the scrim beside it";
}

// With the kit's animations instant, the drawer and a tab stand where they go as soon as they set off.
TEST(NavigationBars, InstantMotionEndsTheDrawerAndTheTabsAsTheyStart)
{
    // Results are read into locals and the global instant flag is cleared before any expectation,
    // so later tests animate normally whatever these checks find.
    AppMotion::setAnimationsInstant(true);
    RootFixture root(QSize(700, 800));
    QStringList log;
    auto *drawer = new AppDrawer(new AppSideNavbar(items(&log), 0, highlight, false), root.page);
    drawer->setGeometry(root.page->rect());
    drawer->open();
    // The drawer counts as open only when it is visible with its panel already at x 0, right after
    // open() and with no animation stepped.
    const bool drawerOpen = drawer->isVisible() && drawer->panel()->x() == 0;
    drawer->close();
    const bool drawerGone = !drawer->isVisible();
    auto *tab = new NavbarTab(NavbarTab::Kind::floating, QStringLiteral("home"), QStringLiteral("Home"), false, highlight, root.page);
    tab->select(true);
    // A tab selected under instant motion must already sit at its target icon inset with its label
    // fully shown.
    const bool tabThere = tab->iconInset() == tab->targetInset() && tab->labelFactor() == 1;
    AppMotion::setAnimationsInstant(false);
    EXPECT_TRUE(drawerOpen) << "the drawer still slides in";
    EXPECT_TRUE(drawerGone) << "the drawer still slides out";
    EXPECT_TRUE(tabThere) << "the chosen tab still moves";
}

TEST(AppHeader, TitleStaysCentredAndBackPopsWhenItCan)
{
    RootFixture root(QSize(1000, 768));
    auto *header = new AppHeader(QStringLiteral("Players"));
    auto *page = new ScaledBox;
    page->box()->addWidget(header);
    page->box()->addStretch();
    root.navigator->push(page);
    QCoreApplication::processEvents();
    const QRect row = header->contentRow();
    const QRect title = header->titleView()->geometry();
    // The title is centred on the header's content row and takes half its width, within 2 px.
    EXPECT_NEAR(title.center().x(), row.center().x(), 2);
    EXPECT_NEAR(title.width(), row.width() / 2, 2);
    // Pushing the header's page makes two routes, so the back button has something to pop.
    EXPECT_EQ(root.navigator->routeCount(), 2);
    header->backButton()->activate();
    EXPECT_EQ(root.navigator->routeCount(), 1);
    // Nothing to pop: nothing happens.
    auto *first = new AppHeader(QStringLiteral("Only"), nullptr, nullptr, root.page);
    first->back();
    EXPECT_EQ(root.navigator->routeCount(), 1);
}
