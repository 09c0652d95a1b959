/*
 * Tests the shared widget kit: the overlay modal's entry and exit pictures and barrier taps,
 * instant animations, the focus ring that appears only for keyboard focus, the hover lift of
 * pressed containers, accessible names, roles and states, theme use in named sources, the shipped
 * font weight and button label colours. The anonymous helpers build a modal card holding one
 * tap-counting button, count pixels near the focus ring colour, and make animations instant for
 * one scope. The modal tests pause the animation at a set time, then read pictures or send clicks
 * at that frame.
 */
#include "app/core/theme/app_fonts.h"
#include "app/core/theme/app_motion.h"
#include "app/core/theme/focus_styles.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/buttons/options_block.h"
#include "app/shared/widgets/modals/confirm_dialog.h"
#include "app/shared/widgets/modals/modal_container.h"
#include "app/shared/widgets/modals/overlay_modal.h"
#include "app/shared/widgets/typography/app_text.h"
#include "tests/support/build_paths.h"
#include "tests/widgets/root_fixture.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRegularExpression>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {
// Wraps one button that increments *taps in a ModalContainer. Tests check that taps stays 0 to
// show a barrier tap never reached the button.
ModalContainer *cardWithButton(int *taps)
{
    auto *button = new AppButton(QStringLiteral("Go"), [taps] { ++*taps; });
    return new ModalContainer(button, false);
}

// Pixels of `image` close to the focus ring's colour.
int ringPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel counts when each of its channels is within 12 of 0x21 on either side.
            n += qAbs(c.red() - 0x21) < 12 && qAbs(c.green() - 0x21) < 12 && qAbs(c.blue() - 0x21) < 12 ? 1 : 0;
        }
    return n;
}

// Turns instant animations on for its lifetime and back off in its destructor. A failing ASSERT
// still unwinds through the destructor, so later tests get normal motion.
struct InstantAnimations {
    InstantAnimations() { AppMotion::setAnimationsInstant(true); }
    ~InstantAnimations() { AppMotion::setAnimationsInstant(false); }
};
} // namespace

TEST(OverlayModal, EntryAndExitPicturesAreTransparentOutsideTheCard)
{
    RootFixture root;
    int taps = 0;
    ContextExtensions::showModal(root.page, cardWithButton(&taps));
    OverlayModal *modal = ContextExtensions::currentModal();
    auto *container = qobject_cast<ModalContainer *>(modal->child());
    ASSERT_NE(container, nullptr);
    // The same checks run at 150 ms of the entry and, after jumping to 300 and dismissing, at 150
    // ms of the exit.
    for (const bool exit : {false, true}) {
        SCOPED_TRACE(exit ? "exit" : "entry");
        if (exit) {
            // Jumping to 300 first ends the entry, so dismiss starts the exit from a fully shown
            // modal.
            modal->animation()->setCurrentTime(300);
            modal->dismiss();
        }
        modal->animation()->setCurrentTime(150);
        const QImage picture = modal->contentPicture();
        ASSERT_FALSE(picture.isNull());
        const double dpr = picture.devicePixelRatio();
        const QRect card = container->cardRect();
        // Inside the 20-unit margin, and just outside a rounded corner of the card: nothing drawn there
        // but the card's soft shadow, never the window colour.
        for (const QPoint p : {QPoint(2, 2), QPoint(card.left() + 1, card.top() + 1)}) {
            // Widget points are scaled by the picture's device pixel ratio to find the matching
            // pixel.
            const QColor c = picture.pixelColor((QPointF(p) * dpr).toPoint());
            EXPECT_LT(c.alpha(), 60) << p.x() << "," << p.y();
        }
        // The card's centre must be fully opaque in both pictures.
        EXPECT_EQ(picture.pixelColor((QPointF(card.center()) * dpr).toPoint()).alpha(), 255);
    }
}

TEST(OverlayModal, ClickOnTheCardDuringEntryOrExitIsNoBarrierTap)
{
    RootFixture root;
    int taps = 0;
    ContextExtensions::showModal(root.page, cardWithButton(&taps));
    QPointer<OverlayModal> modal = ContextExtensions::currentModal();
    // Pausing holds the modal at the 150 ms frame while the click is sent.
    modal->animation()->pause();
    modal->animation()->setCurrentTime(150);
    // cardRect is in the child's coordinates, so the child's position is added before mapping from
    // the modal to the window.
    const QPoint cardCentre = modal->mapTo(&root.window, qobject_cast<ModalContainer *>(modal->child())->cardRect().center()
                                                            + modal->child()->pos());
    clickInWindow(&root.window, cardCentre);
    EXPECT_FALSE(modal->isDismissing());
    EXPECT_EQ(ContextExtensions::currentModal(), modal.data());

    // During the exit the same: the card plays back undisturbed.
    modal->animation()->setCurrentTime(300);
    modal->dismiss();
    modal->animation()->pause();
    modal->animation()->setCurrentTime(150);
    // Comparing the direction before and after shows that a click on the card does not turn the
    // exit around.
    const auto directionBefore = modal->animation()->direction();
    clickInWindow(&root.window, cardCentre);
    EXPECT_EQ(modal->animation()->direction(), directionBefore);

    // The barrier itself still closes a fresh modal mid-entry.
    ContextExtensions::showModal(root.page, cardWithButton(&taps));
    QPointer<OverlayModal> fresh = ContextExtensions::currentModal();
    fresh->animation()->pause();
    fresh->animation()->setCurrentTime(150);
    // Point 5,5 is on the barrier, outside the card. A tap there mid-entry starts dismissing the
    // modal without reaching the button.
    clickInWindow(&root.window, QPoint(5, 5));
    EXPECT_TRUE(fresh->isDismissing());
    EXPECT_EQ(taps, 0);
}

TEST(OverlayModal, InstantAnimationsShowTheModalAfterOneTurn)
{
    // Declared before the fixture, so motion is instant before the modal is built and stays
    // instant until after the fixture is destroyed.
    InstantAnimations instant;
    RootFixture root;
    int taps = 0;
    ContextExtensions::showModal(root.page, cardWithButton(&taps));
    // One event-loop turn is enough for the zero-length animation to stop at value 1 with the
    // child visible.
    QCoreApplication::processEvents();
    OverlayModal *modal = ContextExtensions::currentModal();
    EXPECT_EQ(modal->animation()->duration(), 0);
    EXPECT_EQ(modal->animation()->currentTime(), 0);
    EXPECT_EQ(modal->animation()->currentValue().toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(modal->fade(), 1);
    EXPECT_TRUE(modal->child()->isVisible());
    EXPECT_EQ(modal->animation()->state(), QAbstractAnimation::Stopped);
}

TEST(FocusRing, OnlyForKeyboardFocus)
{
    RootFixture root;
    // The coroutine shows the dialog and suspends at co_await. The test never answers the dialog;
    // it only inspects it.
    [](QWidget *ctx) -> QCoro::Task<void> {
        co_await showConfirmDialog(ctx, QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Really?"),
                                   QStringLiteral("Sure"));
    }(root.page);
    QCoreApplication::processEvents();
    auto *first = qobject_cast<PressableWidget *>(QApplication::focusWidget());
    ASSERT_NE(first, nullptr); // the dialog focused its first control
    // Focus that the dialog gives itself draws no ring, so ring has no value.
    EXPECT_FALSE(FocusStyles::ring(first).has_value());
    // The ring-coloured pixel count before keyboard focus is the baseline. After Tab and Backtab
    // return focus to the same control, more than 20 extra ring pixels must appear.
    const int before = ringPixels(first->grab().toImage());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), first);
    EXPECT_TRUE(FocusStyles::ring(first).has_value());
    EXPECT_GT(ringPixels(first->grab().toImage()), before + 20);

    // A click moves the focus without a ring; any key on the focused control brings it back.
    auto *second = root.navigator->topRoute()->view()->findChild<ConfirmDialog *>()->confirmButton();
    // Focus set with a mouse reason clears the ring. A Shift press on the focused control brings
    // it back, even though it moves nothing.
    second->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(FocusStyles::ring(second).has_value());
    QTest::keyClick(second, Qt::Key_Shift);
    EXPECT_TRUE(FocusStyles::ring(second).has_value());
}

// After a click the focused control goes (its page replaced) and Qt hands the focus on "by Tab": no ring,
// since nobody used the keyboard. A real Tab then shows it.
TEST(FocusRing, NoneWhenTheFocusMovesOnAfterAClick)
{
    RootFixture root;
    auto *next = new AppButton(QStringLiteral("Next"), [] {});
    // Adds a second focusable button to the page for the focus to move to.
    root.page->box()->insertWidget(0, next);
    QCoreApplication::processEvents();
    clickInWindow(&root.window, root.pageButtonCentre());
    root.pageButton->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(root.pageButton->hasFocus());
    // Hiding the clicked button moves focus to next without any key press, so no ring is drawn
    // until the real Tab below.
    root.pageButton->hide();
    ASSERT_TRUE(next->hasFocus());
    EXPECT_FALSE(FocusStyles::ring(next).has_value());
    QTest::keyClick(next, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_TRUE(next->hasFocus());
    EXPECT_TRUE(FocusStyles::ring(next).has_value());
}

TEST(AppPressedContainer, HoverDoesNotChangeTheGeometryAtRest)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    // Two identical blocks, with hover enabled only on the second. At rest, every size measure of
    // the two must match.
    AppPressedContainer *blocks[2];
    for (int i = 0; i < 2; ++i) {
        // Side by side in geometry: each in a column of its own window position.
        blocks[i] = new AppPressedContainer(new AppText(QStringLiteral("Back"), AppTextVariant::titleLarge), Qt::blue);
        blocks[i]->setDepth(4);
        blocks[i]->setPadding(QMarginsF(8, 8, 8, 8));
        blocks[i]->setEnableHover(i == 1);
        blocks[i]->setOnTap([] {});
        layout->addWidget(blocks[i]);
    }
    layout->addStretch();
    window.resize(200, 300);
    activateForTest(&window);
    AppPressedContainer *plain = blocks[0], *hover = blocks[1];
    EXPECT_EQ(hover->sizeHint(), plain->sizeHint());
    EXPECT_EQ(hover->heightForWidth(180), plain->heightForWidth(180));
    EXPECT_EQ(hover->height(), plain->height());
    EXPECT_EQ(hover->faceShape().boundingRect(), plain->faceShape().boundingRect());
    EXPECT_EQ(hover->child()->geometry(), plain->child()->geometry());
    // Zero spacing and zero margins place the hover block directly under the plain one.
    EXPECT_EQ(hover->y(), plain->y() + plain->height()); // it sits right under the plain one

    // Lifted, it reaches 2 units above its place; back at rest, it has its place again.
    const QRect rest = hover->geometry();
    // An enter event starts the lift, and jumping to the animation's end gives the fully lifted
    // frame.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(hover, &enter);
    hover->animation()->setCurrentTime(hover->animation()->duration());
    // When lifted, the top moves up 2 while restGeometry still reports the resting rectangle. The
    // face stays at the same local top as the plain block's face.
    EXPECT_EQ(hover->geometry(), rest.adjusted(0, -2, 0, 0));
    EXPECT_EQ(hover->restGeometry(), rest);
    EXPECT_EQ(hover->faceShape().boundingRect().top(), plain->faceShape().boundingRect().top());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(hover, &leave);
    hover->animation()->setCurrentTime(hover->animation()->duration());
    EXPECT_EQ(hover->geometry(), rest);
    EXPECT_EQ(hover->child()->geometry(), plain->child()->geometry());
}

TEST(Accessibility, PressableControlsCarryTheirLabelAndState)
{
    RootFixture root;
    AppButton enabled(QStringLiteral("Retry"), [] {});
    AppButton disabled(QStringLiteral("Save"), nullptr);
    AppPressedContainer block(new AppText(QStringLiteral("Play"), AppTextVariant::titleLarge), Qt::blue);
    block.setOnTap([] {});
    AppPressedContainer named(new QWidget, Qt::blue);
    named.setAccessibleName(QStringLiteral("Back"));
    // A null tap action turns the block into a disabled button.
    named.setOnTap(nullptr); // a button that is off for now
    // A block never given an action is a card: read as the text it shows.
    AppPressedContainer card(new AppText(QStringLiteral("7/8"), AppTextVariant::titleLarge), Qt::white);
    int rowTaps = 0;
    OptionsBlock options(QStringLiteral("Settings"), {OptionBlockItem{QStringLiteral("Sound"), QStringLiteral("volume_up"),
                                                                      [&] { ++rowTaps; }, {}, {}, {}}});
    auto *row = options.findChild<OptionRow *>();

    // Each case gives the expected accessible name, disabled flag and role. The role is Button
    // unless the case states another.
    const struct {
        QWidget *widget;
        QString name;
        bool disabled;
        QAccessible::Role role = QAccessible::Button;
    } cases[] = {
        {&enabled, QStringLiteral("Retry"), false}, {&disabled, QStringLiteral("Save"), true},
        {&block, QStringLiteral("Play"), false},    {&named, QStringLiteral("Back"), true},
        {row, QStringLiteral("Sound"), false},      {&card, QStringLiteral("7/8"), false, QAccessible::StaticText},
    };
    for (const auto &c : cases) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(c.widget);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->text(QAccessible::Name), c.name);
        EXPECT_EQ(iface->role(), c.role) << c.name.toStdString() << " " << c.widget->metaObject()->className();
        EXPECT_EQ(iface->state().disabled, c.disabled) << c.name.toStdString();
    }

    block.setSelected(true);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(&block)->state().selected);
    block.setSelected(false);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(&block)->state().selected);
    // Triggering the row's accessible press action runs its tap callback exactly once.
    QAccessible::queryAccessibleInterface(row)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(rowTaps, 1);
}

TEST(KitLook, NamedWidgetsTakeColoursAndDurationsFromTheTheme)
{
    // Matches hex colour literals of 6 to 8 digits, direct colour constructors, AppColors
    // references, four Qt named colours and setDuration called with a number. None of these may
    // appear in the listed sources.
    const QRegularExpression literal(QStringLiteral(R"(0x[0-9A-Fa-f]{6,8}|QColor::fromRgb|AppColors::|Qt::(white|black|blue|red)\b|setDuration\(\d)"));
    for (const char *file : {"buttons/app_button.cpp", "buttons/options_block.cpp", "modals/loading_dialog.cpp",
                             "modals/dialog_route_view.cpp", "modals/app_loading_card.cpp"}) {
        // sourcePath resolves against the source tree, so the check reads the sources themselves.
        QFile source(sourcePath(QStringLiteral("app/shared/widgets/")) + QLatin1String(file));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << file;
        const QString text = QString::fromUtf8(source.readAll());
        const auto match = literal.match(text);
        EXPECT_FALSE(match.hasMatch()) << file << ": " << match.captured().toStdString();
    }
}

TEST(AppFonts, LexendExtraBoldIsShipped)
{
    // Registering the bundled fonts must succeed before the family's styles are queried.
    ASSERT_TRUE(AppFonts::registerAll());
    EXPECT_TRUE(QFontDatabase::styles(AppFonts::textFamily()).contains(QStringLiteral("ExtraBold")))
        << QFontDatabase::styles(AppFonts::textFamily()).join(',').toStdString();
    // A weight of 800 on the lexend family must resolve to the ExtraBold style.
    QFont f = AppFonts::font(QStringLiteral("lexend"), 20, 800);
    EXPECT_EQ(QFontInfo(f).styleName(), QStringLiteral("ExtraBold"));
}

TEST(AppButtonLook, EveryVariantsLabelStandsOutFromWhatIsBehindIt)
{
    RootFixture root;
    const auto &look = AppTheme::lightTheme().components.appButton;
    // Filled buttons use the theme foreground. Outlined and text buttons use the outline colour.
    const struct {
        AppButtonVariant variant;
        QColor label;
    } cases[] = {
        {AppButtonVariant::filled, look.foreground},
        {AppButtonVariant::outlined, look.outline}, // no fill: on the page, so not the on-fill white
        {AppButtonVariant::text, look.outline},
    };
    for (const auto &c : cases) {
        AppButton button(QStringLiteral("Go"), [] {}, c.variant);
        EXPECT_EQ(button.foregroundColor(), c.label) << int(c.variant);
        // A null action disables the button, and then every variant uses disabledForeground.
        AppButton off(QStringLiteral("Go"), nullptr, c.variant);
        EXPECT_EQ(off.foregroundColor(), look.disabledForeground) << int(c.variant);
    }
}
