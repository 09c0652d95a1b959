// Renders the form, header, navigation, state, decor and onboarding controls into PNG files under the build
// folder (kit_sheet/), at scale 1 and 0.85 and, for controls with window-class values, in a phone-class and
// a tablet-portrait window, so the look can be reviewed by eye.
#include "app/core/constants/app_images.h"
#include "app/shared/widgets/forms/app_form.h"
#include "app/shared/widgets/forms/app_labeled_field.h"
#include "app/shared/widgets/forms/app_switch.h"
#include "app/shared/widgets/forms/app_text_field.h"
#include "app/shared/widgets/forms/auth_divider.h"
#include "app/shared/widgets/forms/social_auth_button.h"
#include "app/shared/widgets/game/floating_emoji_gesture_widget.h"
#include "app/shared/widgets/game/game_rule_item.h"
#include "app/shared/widgets/game/game_sliver_header_delegate.h"
#include "app/shared/widgets/game/maths_topic_tabs.h"
#include "app/shared/widgets/game/online_status_indicator.h"
#include "app/shared/widgets/navigation/app_floating_navbar.h"
#include "app/shared/widgets/navigation/app_header.h"
#include "app/shared/widgets/navigation/app_header_button.h"
#include "app/shared/widgets/navigation/app_side_navbar.h"
#include "app/shared/widgets/navigation/navbar_tab.h"
#include "app/shared/widgets/onboarding/avatar_selection_grid.h"
#include "app/shared/widgets/onboarding/institution_badge.h"
#include "app/shared/widgets/onboarding/level_picker.h"
#include "app/shared/widgets/onboarding/onboarding_step_layout.h"
#include "app/shared/widgets/painting/animated_sunburst.h"
#include "app/shared/widgets/painting/decorative_scroll.h"
#include "app/shared/widgets/states/app_empty_state.h"
#include "app/shared/widgets/states/app_error_view.h"
#include "app/shared/widgets/states/app_shimmer.h"
#include "tests/support/build_paths.h"
#include "tests/widgets/root_fixture.h"

#include <QDir>
#include <QScrollArea>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace {
// Builds the folder path under the build tree and creates it, with any missing parents, before
// returning it, so the first save into a fresh build tree has somewhere to go; mkpath also
// succeeds when the folder already exists, so calling this for every picture is harmless.
QString sheetDir()
{
    const QString dir = buildPath(QStringLiteral("kit_sheet"));
    QDir().mkpath(dir);
    return dir;
}

// A left-to-right ScaledBox with a design spacing of 16, used for strips of small controls that
// sit side by side on the forms and decor pages.
ScaledBox *row()
{
    auto *r = new ScaledBox(QBoxLayout::LeftToRight);
    r->box()->setDesignSpacing(16);
    return r;
}

// Builds a new list of three entries with no-op callbacks on each call, so the side navbar and the
// floating navbar on the navigation page each get their own copy.
QList<FloatingNavbarItem> navItems()
{
    return {{QStringLiteral("home"), QStringLiteral("Home"), [] {}},
            {QStringLiteral("leaderboard"), QStringLiteral("Ranking"), [] {}},
            {QStringLiteral("person"), QStringLiteral("Profile"), [] {}}};
}

// Moves every animation of each NavbarTab found under root to its duration, so the tabs are
// pictured in their finished look rather than part-way through a transition; only tabs that exist
// at call time are touched, so it must run after the page is pushed.
void settleTabs(QWidget *root)
{
    for (NavbarTab *tab : root->findChildren<NavbarTab *>())
        for (QVariantAnimation *a : tab->animations())
            a->setCurrentTime(a->duration());
}

// Builds the forms page: one form with fields in several states, then a strip of switches, status
// indicators and a header button, two social sign-in buttons and a divider, with a trailing
// stretch that keeps everything packed at the top.
ScaledBox *formsPage()
{
    auto *page = new ScaledBox;
    page->box()->setDesignMargins(24);
    page->box()->setDesignSpacing(12);
    auto *form = new AppForm;
    form->box()->setDesignSpacing(12);
    // Returns the error message for empty text and no value otherwise; the e-mail field is created
    // empty, so the validate() call below pictures it with its error.
    auto required = [](const QString &t) -> std::optional<QString> {
        return t.isEmpty() ? std::optional<QString>(QStringLiteral("Please enter your e-mail")) : std::nullopt;
    };
    form->box()->addWidget(new AppLabeledField(QStringLiteral("E-mail"),
                                               new AppTextField({.hint = QStringLiteral("you@example.com"),
                                                                 .prefixIcon = QStringLiteral("mail"),
                                                                 .validator = required})));
    // Named so the test can find it once the page is in the window and give its editor focus
    // there.
    auto *focused = new AppTextField({.hint = QStringLiteral("Focused field")});
    focused->setObjectName(QStringLiteral("focusedField"));
    form->box()->addWidget(focused);
    form->box()->addWidget(new AppTextField({.hint = QStringLiteral("Password"), .obscureText = true}));
    form->box()->addWidget(new AppTextField({.hint = QStringLiteral("Disabled"), .enabled = false}));
    form->box()->addWidget(new AppTextField({.hint = QStringLiteral("Describe the problem"), .maxLines = 3}));
    // Runs once while the page is built, so the empty required e-mail field is pictured in its
    // error state.
    form->validate();
    page->box()->addWidget(form);
    auto *switches = row();
    switches->box()->addWidget(new AppSwitch(true, [](bool) {}));
    switches->box()->addWidget(new AppSwitch(false, [](bool) {}));
    switches->box()->addWidget(new OnlineStatusIndicator(true));
    switches->box()->addWidget(new OnlineStatusIndicator(false));
    switches->box()->addWidget(new AppHeaderButton(QStringLiteral("refresh"), [] {}, QColor::fromRgba(0xFF2563EB)));
    // The stretch keeps the small controls packed at the left instead of spread over the whole row
    // width.
    switches->box()->addStretch();
    page->box()->addWidget(switches);
    page->box()->addWidget(new SocialAuthButton(QStringLiteral("Continue with Google"), QStringLiteral("assets/icons/google.png"), [] {}));
    // The same button as above with a trailing true argument, so both looks are pictured one above
    // the other.
    page->box()->addWidget(new SocialAuthButton(QStringLiteral("Continue with Google"), QStringLiteral("assets/icons/google.png"), [] {}, true));
    page->box()->addWidget(new AuthDivider);
    page->box()->addStretch();
    return page;
}

// Builds the decor page: a header with an online indicator, the game header twice, the maths topic
// tabs, two rule items framed by a decorative scroll, and a strip of shimmer boxes and institution
// badges.
ScaledBox *decorPage()
{
    auto *page = new ScaledBox;
    page->box()->setDesignMargins(16);
    page->box()->setDesignSpacing(12);
    page->box()->addWidget(new AppHeader(QStringLiteral("Players"), nullptr, new OnlineStatusIndicator(true)));
    GameSliverHeaderDelegate::Config c;
    c.tag = QStringLiteral("game_card_ZUNO");
    c.title = QStringLiteral("ZUNO");
    c.description = QStringLiteral("Guide the robot with code blocks through five worlds of puzzles.");
    c.picture = AppImages::avatars().at(2);
    c.background = QColor::fromRgba(0xFFFFE8CC);
    c.edge = QColor::fromRgba(0xFFE0B080);
    c.chipLabel = QStringLiteral("12 stars");
    c.chipIcon = QStringLiteral("star");
    page->box()->addWidget(new GameSliverHeaderDelegate(c));
    // A second copy of the same config with a shrink offset of 68, pictured under the unshrunk one
    // for comparison.
    auto *half = new GameSliverHeaderDelegate(c);
    half->setShrinkOffset(68);
    page->box()->addWidget(half);
    // The rule items get their own box because that box becomes the content of the decorative
    // scroll below, not a child of the page.
    auto *rules = new ScaledBox;
    rules->box()->setDesignSpacing(12);
    rules->box()->addWidget(new GameRuleItem(QStringLiteral("1"), QStringLiteral("Answer fast"),
                                             QStringLiteral("Each right answer adds to your combo."),
                                             QColor::fromRgba(0xFF4A2F13), QColor::fromRgba(0xFF6B4F33)));
    rules->box()->addWidget(new GameRuleItem(QStringLiteral("2"), QStringLiteral("Keep your lives"),
                                             QStringLiteral("Three wrong answers end the run."),
                                             QColor::fromRgba(0xFF4A2F13), QColor::fromRgba(0xFF6B4F33)));
    page->box()->addWidget(new MathsTopicTabs(QuestionTopic::algebra, [](QuestionTopic) {}));
    // Named so the test can move its animation to its total duration before the grab.
    auto *scroll = new DecorativeScroll(rules, {}, QMarginsF(42, 32, 42, 32));
    scroll->setObjectName(QStringLiteral("scroll"));
    page->box()->addWidget(scroll);
    auto *shimmers = row();
    shimmers->box()->addWidget(AppShimmer::box(40, 200.0));
    shimmers->box()->addWidget(AppShimmer::box(40, 120.0, 20));
    shimmers->box()->addWidget(new InstitutionBadge(QStringLiteral("Greenfield Primary School"), QStringLiteral("teacher"), false));
    // The two badges differ in the optional second argument (a string or nullopt) and in the bool,
    // so both combinations are pictured.
    shimmers->box()->addWidget(new InstitutionBadge(QStringLiteral("Greenfield Primary"), std::nullopt, true));
    shimmers->box()->addStretch();
    page->box()->addWidget(shimmers);
    page->box()->addStretch();
    return page;
}

// Builds the states page: the empty state, the error view and the sunburst side by side, each with
// stretch factor 1 so they share the width equally.
ScaledBox *statesPage()
{
    auto *page = new ScaledBox(QBoxLayout::LeftToRight);
    page->box()->addWidget(new AppEmptyState(QStringLiteral("No one is online right now.\nCome back later!"),
                                             AppImages::avatars().at(4), [] {}),
                           1);
    page->box()->addWidget(new AppErrorView(QStringLiteral("Could not load the quizzes."), [] {}), 1);
    // Named so the test can set its animation to a fixed time of 2000 ms, which makes every run
    // give the same picture.
    auto *sun = new AnimatedSunburst;
    sun->setObjectName(QStringLiteral("sun"));
    page->box()->addWidget(sun, 1);
    return page;
}

// Builds the navigation page: the side navbar at the left and, in a column filling the rest, a
// shimmer with stretch 1 that pushes the floating navbar to the bottom.
QWidget *navPage()
{
    auto *page = new ScaledBox(QBoxLayout::LeftToRight);
    page->box()->addWidget(new AppSideNavbar(navItems(), 1, QColor::fromRgba(0xFFD6EEFF), true));
    auto *column = new ScaledBox;
    column->box()->addWidget(new AppShimmer(nullptr), 1);
    column->box()->addWidget(new AppFloatingNavbar(navItems(), 0, QColor::fromRgba(0xFFD6EEFF)));
    page->box()->addWidget(column, 1);
    return page;
}

// Builds the onboarding page: the avatar grid and level picker are stacked with spacing 24 and
// handed as content to the step layout, which also gets the title, button label and callbacks.
QWidget *onboardingPage()
{
    auto *content = new ScaledBox;
    content->box()->setDesignSpacing(24);
    content->box()->addWidget(new AvatarSelectionGrid(AppImages::avatars(), 3, [](int) {}));
    content->box()->addWidget(new LevelPicker({QStringLiteral("Year 1-2"), QStringLiteral("Year 3-4"),
                                               QStringLiteral("Year 5-6"), QStringLiteral("Secondary")},
                                              QStringLiteral("Year 3-4"), [](const QString &) {}));
    return new OnboardingStepLayout({QStringLiteral("Choose your Avatar"), [] {}, content, QStringLiteral("Complete Setup"),
                                     [] {}, false});
}

// Processing events first lets the layout and paint work queued by the push run before the grab;
// EXPECT_TRUE rather than ASSERT_TRUE keeps a failed save from stopping the remaining pictures.
void save(RootFixture &root, const QString &name)
{
    QCoreApplication::processEvents();
    EXPECT_TRUE(root.window.grab().toImage().save(sheetDir() + QStringLiteral("/%1.png").arg(name)));
}
} // namespace

// The 0.85 size is the first size times 0.85: 1366 × 0.85 = 1161.1 and 1000 × 0.85 = 850, giving
// 1161 × 850.
TEST(KitSheet, RendersCompletionControls)
{
    const std::pair<QSize, QString> sizes[] = {{QSize(1366, 1000), QStringLiteral("scale_1.00")},
                                               {QSize(1161, 850), QStringLiteral("scale_0.85")},
                                               {QSize(420, 900), QStringLiteral("phone")},
                                               {QSize(700, 1000), QStringLiteral("tablet_portrait")}};
    for (const auto &[size, name] : sizes) {
        {
            RootFixture root(size);
            root.navigator->push(formsPage());
            if (auto *f = root.window.findChild<AppTextField *>(QStringLiteral("focusedField")))
                f->editor()->setFocus(Qt::TabFocusReason);
            save(root, QStringLiteral("forms_%1").arg(name));
        }
        {
            RootFixture root(size);
            root.navigator->push(decorPage());
            if (auto *s = root.window.findChild<DecorativeScroll *>(QStringLiteral("scroll")))
                s->animation()->setCurrentTime(s->animation()->totalDuration());
            save(root, QStringLiteral("decor_%1").arg(name));
        }
        {
            RootFixture root(size);
            root.navigator->push(statesPage());
            if (auto *sun = root.window.findChild<AnimatedSunburst *>(QStringLiteral("sun")))
                sun->animation()->setCurrentTime(2000);
            save(root, QStringLiteral("states_%1").arg(name));
        }
        {
            RootFixture root(size);
            root.navigator->push(navPage());
            // Events are processed before the tabs are settled so the work queued by the push has
            // run first; save processes events once more before grabbing.
            QCoreApplication::processEvents();
            settleTabs(&root.window);
            save(root, QStringLiteral("navigation_%1").arg(name));
        }
        {
            RootFixture root(size);
            root.navigator->push(onboardingPage());
            save(root, QStringLiteral("onboarding_%1").arg(name));
        }
    }
}
