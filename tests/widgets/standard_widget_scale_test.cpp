/*
 * Checks that standard Qt widgets inside the root scale stack follow the desktop scale. Line edit
 * and label fonts are scaled from a remembered design size, so repeated rescales and broadcasts do
 * not compound. Scroll bar widths shrink with the factor, and under AppStyle a scroll area takes
 * no Tab stop while tabbing still brings the focused control into view. The tests build their
 * stack with buildRootStack and apply a new size by resizing both the window and the returned
 * root.
 */
#include "app/shared/widgets/style/app_style.h"
#include "app/shared/widgets/layout/desktop_scale.h"
#include "app/shared/widgets/layout/scale_context.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/layout/standard_widget_scale.h"
#include "tests/support/screen_harness.h"
#include "tests/support/widget_test_helpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {
// Setting a pixel size makes the scaled expectations plain integers: 20 at 0.85 rounds to 17.
QFont designFont(int px)
{
    QFont f;
    f.setPixelSize(px);
    return f;
}
} // namespace

TEST(StandardWidgetScale, FontsFollowTheScaleWithoutCompounding)
{
    QWidget window;
    auto *page = new ScaledBox;
    auto *edit = new QLineEdit;
    auto *label = new QLabel(QStringLiteral("Label"));
    edit->setFont(designFont(20));
    label->setFont(designFont(20));
    page->box()->addWidget(edit);
    page->box()->addWidget(label);
    DesktopScale *root = buildRootStack(window, page, QSize(1366, 768));
    activateForTest(&window);
    EXPECT_EQ(edit->font().pixelSize(), 20);

    // The sizes alternate so that compounding would show: scaling the already scaled 17 again at
    // 0.85 would give 14, not 17.
    for (const auto &[size, expected] : {std::pair{QSize(800, 600), 17}, std::pair{QSize(1366, 768), 20},
                                        std::pair{QSize(800, 600), 17}, std::pair{QSize(1366, 768), 20}}) {
        window.resize(size);
        // The root is given the window's rect explicitly, since the test then reads the fonts at
        // once without running the event loop.
        root->setGeometry(window.rect());
        EXPECT_EQ(edit->font().pixelSize(), expected) << size.width();
        EXPECT_EQ(label->font().pixelSize(), expected) << size.width();
    }
    // A broadcast at the same scale changes nothing.
    window.resize(800, 600);
    root->setGeometry(window.rect());
    // Two broadcasts at the same 0.85 must leave the 17 untouched, not scale it down again.
    ScaleContext::broadcast(root);
    ScaleContext::broadcast(root);
    EXPECT_EQ(label->font().pixelSize(), 17);
    // A font the application sets later becomes the new design size.
    label->setFont(designFont(40));
    // The 40 set after scaling is taken as the new design size, so it becomes 40 times 0.85, which
    // is 34, rather than being kept as if it were already scaled.
    ScaleContext::broadcast(root);
    EXPECT_EQ(label->font().pixelSize(), 34);
}

TEST(StandardWidgetScale, ScrollBarWidthFollowsTheScale)
{
    QWidget window;
    auto *page = new ScaledBox;
    auto *area = new QScrollArea;
    auto *tall = new QWidget;
    tall->setMinimumHeight(3000);
    area->setWidget(tall);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    page->box()->addWidget(area);
    DesktopScale *root = buildRootStack(window, page, QSize(1366, 768));
    activateForTest(&window);
    const int full = area->verticalScrollBar()->sizeHint().width();
    // The style's extent, asked for without a widget, is the unscaled reference that the 1366x768
    // factor of 1 should reproduce.
    const int designExtent = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, nullptr);
    EXPECT_EQ(full, designExtent);
    window.resize(800, 600);
    root->setGeometry(window.rect());
    // Both the hint and the actual width are checked, so the new extent must also have been
    // applied by the layout.
    EXPECT_EQ(area->verticalScrollBar()->sizeHint().width(), qRound(designExtent * 0.85));
    EXPECT_EQ(area->verticalScrollBar()->width(), qRound(designExtent * 0.85));
}

// A scroll area under the application's style is no Tab stop of its own, and Tab still brings the control it
// reaches inside it into view.
TEST(StandardWidgetScale, AScrollAreaIsNoTabStopAndTabScrollsToTheControl)
{
    QWidget window;
    // The style is installed before the area is created, so the area is built under it.
    AppStyle::install(&window, AppTheme::lightTheme());
    auto *area = new QScrollArea(&window);
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    QList<QPushButton *> buttons;
    for (int i = 0; i < 12; ++i) {
        buttons << new QPushButton(QStringLiteral("Button %1").arg(i));
        buttons.last()->setMinimumHeight(80);
        layout->addWidget(buttons.last());
    }
    area->setWidget(column);
    area->setWidgetResizable(true);
    window.resize(300, 300);
    area->setGeometry(window.rect());
    activateForTest(&window);
    EXPECT_EQ(area->focusPolicy(), Qt::NoFocus);
    buttons.first()->setFocus(Qt::TabFocusReason);
    // Eleven Tabs lead from the first of the 12 buttons to the last, so any extra stop on the way
    // leaves focus short of it.
    for (int i = 1; i < buttons.size(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), buttons.last()) << "no stop between the controls";
    // Twelve buttons of at least 80 pixels each overflow the 300 pixel area, so reaching the last
    // one needs a scroll.
    EXPECT_GT(area->verticalScrollBar()->value(), 0);
    // column->pos() carries the scroll offset, so this maps the button into viewport coordinates.
    const QRect shown = buttons.last()->geometry().translated(column->pos());
    EXPECT_TRUE(area->viewport()->rect().contains(shown)) << "the last control is scrolled into view";
}
