/*
 * Exercises the shared pressable widgets by sending simulated mouse, enter and key events inside a
 * sized host window, then reading their public offset, color, animation and geometry accessors.
 * Animations are driven by setting the QVariantAnimation current time directly, so each test can
 * check end states and intermediate frames without waiting. A small fixture builds an
 * AppPressedContainer with a counting tap callback, and the other tests build round icon buttons,
 * app buttons, hover nudges, link rows, option blocks and a progress bar directly. Each host
 * window is activated through the test helpers before any input is sent.
 */
#include "app/shared/widgets/buttons/app_button.h"
#include "app/shared/widgets/buttons/app_linear_progress_bar.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/buttons/hover_nudge.h"
#include "app/shared/widgets/buttons/options_block.h"
#include "app/shared/widgets/buttons/prompt_link_row.h"
#include "app/shared/widgets/buttons/round_icon_button.h"
#include "app/shared/widgets/layout/desktop_scale.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/typography/app_text.h"
#include "tests/support/widget_test_helpers.h"

#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace {
// Owns the host window by value and counts taps. The block is parented to the window, so it is
// destroyed with it. withTap decides whether a tap callback is installed at all, which the inert
// test relies on, and hover turns hover lift on.
struct BlockFixture {
    QWidget window;
    AppPressedContainer *block;
    int taps = 0;

    explicit BlockFixture(bool withTap = true, bool hover = false)
    {
        window.resize(300, 200);
        block = new AppPressedContainer(new AppText(QStringLiteral("Play"), AppTextVariant::titleLarge), Qt::blue, &window);
        block->setDepth(3);
        block->setEnableHover(hover);
        block->setPadding(QMarginsF(12, 12, 12, 12));
        if (withTap)
            block->setOnTap([this] { ++taps; });
        // The block spans x 50..249 and y 50..129, so the press point 150,80 used by the tests
        // lies inside it.
        block->setGeometry(50, 50, 200, 80);
        activateForTest(&window);
    }
    // Jumps the running animation to its end so offsets can be read as settled values without an
    // event loop.
    void settle() { block->animation()->setCurrentTime(block->animation()->duration()); }
};
} // namespace

TEST(AppPressedContainer, PressSinksByDepthAndReleaseTaps)
{
    BlockFixture f;
    // At rest with depth 3, the face sits at 0 and the whole depth shows as edge.
    EXPECT_DOUBLE_EQ(f.block->faceOffset(), 0);
    EXPECT_DOUBLE_EQ(f.block->edgeOffset(), 3);
    pressInWindow(&f.window, QPoint(150, 80));
    EXPECT_TRUE(f.block->isPressed());
    // The press animation runs for 80 ms. The hover test expects 160 ms instead.
    EXPECT_EQ(f.block->animation()->duration(), 80);
    f.settle();
    EXPECT_DOUBLE_EQ(f.block->faceOffset(), 3); // face down by depth, edge hidden
    EXPECT_DOUBLE_EQ(f.block->edgeOffset(), 0);
    releaseInWindow(&f.window, QPoint(150, 80));
    EXPECT_EQ(f.taps, 1);
    EXPECT_FALSE(f.block->isPressed());
    // Coming back overshoots a little before settling.
    double minFace = 1e9;
    // Samples the release animation every 4 ms across its 80 ms. Any negative face offset means
    // the face rose above rest, and the last sample at 80 ms must land back on 0.
    for (int t = 0; t <= 80; t += 4) {
        f.block->animation()->setCurrentTime(t);
        minFace = std::min(minFace, f.block->faceOffset());
    }
    EXPECT_LT(minFace, 0);
    EXPECT_NEAR(f.block->faceOffset(), 0, 1e-9);
}

TEST(AppPressedContainer, ReleaseOutsideCancelsTheTap)
{
    BlockFixture f;
    pressInWindow(&f.window, QPoint(150, 80));
    // Point 10,10 lies outside the block, which starts at 50,50, so releasing there must drop the
    // press without a tap.
    moveInWindow(&f.window, QPoint(10, 10));
    releaseInWindow(&f.window, QPoint(10, 10));
    EXPECT_EQ(f.taps, 0);
    EXPECT_FALSE(f.block->isPressed());
}

TEST(AppPressedContainer, WithoutTapIsInert)
{
    // No tap but hover enabled. Hover must still not lift the block and a press must not register,
    // and the block is neither a pointer target nor focusable.
    BlockFixture f(false, true);
    EXPECT_EQ(f.block->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(f.block->focusPolicy(), Qt::NoFocus);
    moveInWindow(&f.window, QPoint(150, 80));
    pressInWindow(&f.window, QPoint(150, 80));
    EXPECT_FALSE(f.block->isPressed());
    EXPECT_DOUBLE_EQ(f.block->lift(), 0);
    EXPECT_DOUBLE_EQ(f.block->faceOffset(), 0);
    releaseInWindow(&f.window, QPoint(150, 80));
}

TEST(AppPressedContainer, HoverLiftsByTwoOver160ms)
{
    BlockFixture f(true, true);
    EXPECT_EQ(f.block->cursor().shape(), Qt::PointingHandCursor);
    // The enter event is sent straight to the block, so hover state changes without moving a real
    // cursor.
    QEnterEvent enter(QPointF(10, 10), QPointF(60, 60), QPointF(60, 60));
    QCoreApplication::sendEvent(f.block, &enter);
    ASSERT_TRUE(f.block->isHovered());
    EXPECT_DOUBLE_EQ(f.block->lift(), 2);
    EXPECT_EQ(f.block->animation()->duration(), 160);
    f.settle();
    // Settled hover raises the face by the lift of 2, and the edge grows from depth 3 to 3 plus 2
    // = 5.
    EXPECT_DOUBLE_EQ(f.block->faceOffset(), -2);
    EXPECT_DOUBLE_EQ(f.block->edgeOffset(), 5); // depth + 2
    pressInWindow(&f.window, QPoint(150, 80));
    f.settle();
    // Pressing from hover still sinks the face to the full depth of 3.
    EXPECT_DOUBLE_EQ(f.block->faceOffset(), 3);
    releaseInWindow(&f.window, QPoint(150, 80));
}

TEST(AppPressedContainer, DerivedEdgeIsEightyPercentOfTheFace)
{
    // 200,100,50 scaled by 0.8 gives 160,80,40. The tolerance of 1 allows for rounding, and alpha
    // stays opaque.
    const QColor edge = AppPressedContainer::derivedEdgeColor(QColor(200, 100, 50));
    EXPECT_EQ(edge.alpha(), 255);
    EXPECT_NEAR(edge.red(), 160, 1);
    EXPECT_NEAR(edge.green(), 80, 1);
    EXPECT_NEAR(edge.blue(), 40, 1);
}

TEST(AppPressedContainer, KeyboardActivationAndFocusRing)
{
    BlockFixture f;
    // With a tap installed the block takes tab focus, unlike the tapless case.
    EXPECT_EQ(f.block->focusPolicy(), Qt::TabFocus);
    f.block->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(f.block->hasFocus());
    // Space and Return each activate the block once, giving two taps.
    QTest::keyClick(f.block, Qt::Key_Space);
    QTest::keyClick(f.block, Qt::Key_Return);
    EXPECT_EQ(f.taps, 2);
    // The ring is drawn while focused: a dark pixel on the face outline.
    const QImage focused = f.block->grab().toImage();
    f.block->clearFocus();
    const QImage unfocused = f.block->grab().toImage();
    EXPECT_NE(focused, unfocused);
    // Samples the top-centre pixel one row down, on the face outline. Red plus green below 120
    // counts as dark, and the color name is printed on failure.
    const QColor ringPixel = focused.pixelColor(focused.width() / 2, 1);
    EXPECT_LT(ringPixel.red() + ringPixel.green(), 120) << ringPixel.name().toStdString();
}

// The round icon button shades its circle while pressed, and while hovered only when its look asks for it;
// a tap runs its action and it is read by its name.
TEST(RoundIconButton, ShadesOnPressAndOnHoverWhenAskedAndTaps)
{
    // Runs the same checks with hover shading off and on, and SCOPED_TRACE labels any failure with
    // the flag.
    for (const bool shadeOnHover : {false, true}) {
        SCOPED_TRACE(shadeOnHover);
        QWidget window;
        window.resize(100, 100);
        int taps = 0;
        auto *button = new RoundIconButton(QStringLiteral("close"), QStringLiteral("Close"),
                                           {.diameter = 36, .iconSize = 20, .ink = Qt::black, .shade = QColor(255, 0, 0),
                                            .shadeOnHover = shadeOnHover},
                                           [&] { ++taps; }, &window);
        // The button is sized to its hint, so a diameter of 36 fixes it at 36x36.
        button->setGeometry(QRect(QPoint(10, 10), button->sizeHint()));
        activateForTest(&window);
        EXPECT_EQ(button->size(), QSize(36, 36));
        EXPECT_EQ(button->accessibleName(), QStringLiteral("Close"));
        // Local point 5,18 is inside the circle, 13 px left of its centre at 18,18.
        const auto shaded = [&] { return button->grab().toImage().pixelColor(5, 18) == QColor(255, 0, 0); };
        EXPECT_FALSE(shaded());
        // The local point 5,18 and the window point 15,28 differ by the button's offset of 10,10.
        QEnterEvent enter(QPointF(5, 18), QPointF(15, 28), QPointF(15, 28));
        QCoreApplication::sendEvent(button, &enter);
        ASSERT_TRUE(button->isHovered());
        EXPECT_EQ(shaded(), shadeOnHover);
        // Window point 28,28 is the button's centre: 10 plus 18 on each axis.
        pressInWindow(&window, QPoint(28, 28));
        EXPECT_TRUE(shaded());
        releaseInWindow(&window, QPoint(28, 28));
        EXPECT_EQ(taps, 1);
    }
}

// A look with a ground fills the circle with it at rest; the press shade lies over it.
TEST(RoundIconButton, AGroundFillsTheCircleUnderThePressShade)
{
    QWidget window;
    window.resize(100, 100);
    auto *button = new RoundIconButton(QStringLiteral("edit"), QStringLiteral("Edit profile"),
                                       {.diameter = 40, .iconSize = 20, .ink = Qt::black, .shade = QColor(255, 0, 0),
                                        .ground = QColor(0, 0, 255)},
                                       [] {}, &window);
    button->setGeometry(QRect(QPoint(10, 10), button->sizeHint()));
    activateForTest(&window);
    // Point 5,20 is inside the 40 px circle, 15 px left of its centre at 20,20.
    const auto edgeSide = [&] { return button->grab().toImage().pixelColor(5, 20); };
    EXPECT_EQ(edgeSide(), QColor(0, 0, 255));
    pressInWindow(&window, QPoint(30, 30));
    // While pressed, the shade paints over the ground. Releasing brings the ground back.
    EXPECT_EQ(edgeSide(), QColor(255, 0, 0));
    releaseInWindow(&window, QPoint(30, 30));
    EXPECT_EQ(edgeSide(), QColor(0, 0, 255));
}

TEST(AppButton, DisabledWithoutActionAndIgnoresTaps)
{
    QWidget window;
    window.resize(400, 100);
    int taps = 0;
    auto *on = new AppButton(QStringLiteral("Go Home"), [&] { ++taps; }, AppButtonVariant::filled, &window);
    // A null action leaves the button disabled.
    auto *off = new AppButton(QStringLiteral("Retry"), nullptr, AppButtonVariant::filled, &window);
    on->setGeometry(0, 0, 400, 50);
    off->setGeometry(0, 50, 400, 50);
    activateForTest(&window);
    EXPECT_EQ(on->sizeHint().height(), 50);
    EXPECT_EQ(on->backgroundColor().rgba(), 0xFF1A5FABu);
    EXPECT_EQ(on->foregroundColor(), QColor(Qt::white));
    EXPECT_TRUE(off->isDisabled());
    EXPECT_EQ(off->foregroundColor(), off->theme().disabledColor);
    // The expected alpha reduces to 0.12, because the disabled alpha is multiplied in and divided
    // back out.
    EXPECT_NEAR(off->backgroundColor().alphaF(), off->theme().disabledColor.alphaF() * 0.12 / off->theme().disabledColor.alphaF(), 0.01);
    // y 75 lands on the disabled button in the lower half, and y 25 lands on the enabled one.
    clickInWindow(&window, QPoint(200, 75));
    EXPECT_EQ(taps, 0);
    clickInWindow(&window, QPoint(200, 25));
    EXPECT_EQ(taps, 1);
    // primary is expected to build the filled variant.
    EXPECT_EQ(AppButton::primary(QStringLiteral("Retry"), [] {}, &window)->variant(), AppButtonVariant::filled);
}

TEST(HoverNudge, HoverRunsTToOneAndShiftsChild)
{
    QWidget window;
    double lastT = -1;
    auto *child = new QWidget;
    // The callback records the latest progress t. With this setup the cursor checked below stays
    // an arrow.
    auto *nudge = new HoverNudge([&](HoverNudge *, double t, QWidget *) { lastT = t; }, child, false, &window);
    nudge->setGeometry(0, 0, 200, 40);
    activateForTest(&window);
    EXPECT_EQ(nudge->cursor().shape(), Qt::ArrowCursor);
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(nudge, &enter);
    EXPECT_EQ(nudge->animation()->duration(), 250);
    // Setting the time to the full 250 ms drives t to 1 and moves the child 4 px to the right.
    nudge->animation()->setCurrentTime(250);
    EXPECT_DOUBLE_EQ(lastT, 1.0);
    EXPECT_EQ(child->x(), 4);
    // At t 1 the shadow has 10 percent alpha, a 4 px downward offset and an 8 px blur. At t 0 it
    // is fully transparent.
    const BoxShadow s = HoverNudge::shadow(nudge, 1.0);
    EXPECT_NEAR(s.color.alphaF(), 0.1, 0.01);
    EXPECT_DOUBLE_EQ(s.offset.y(), 4);
    EXPECT_DOUBLE_EQ(s.blurRadius, 8);
    EXPECT_EQ(HoverNudge::shadow(nudge, 0).color.alpha(), 0);
}

TEST(PromptLinkRow, LinkWithoutActionIsGreyAndInert)
{
    PromptLinkRow with(QStringLiteral("Don't have an account?"), QStringLiteral("Sign Up"), [] {});
    PromptLinkRow without(QStringLiteral("Don't have an account?"), QStringLiteral("Sign Up"), nullptr);
    // A link with an action and one without must resolve to two different fixed colors.
    EXPECT_EQ(with.linkColor().rgba(), 0xFF2196F3u);
    EXPECT_EQ(without.linkColor().rgba(), 0xFF9E9E9Eu);
    EXPECT_FALSE(without.link()->hasOnTap());
    // Activating a link that has no tap must do nothing.
    without.link()->activate(); // nothing happens, nothing crashes
    // Too narrow for one line: the row wraps onto two.
    EXPECT_GT(with.heightForWidth(120), with.heightForWidth(2000));
}

TEST(OptionsBlock, TrailingReplacesChevronAndRowsWithoutTapStillSlide)
{
    int taps = 0;
    QList<OptionBlockItem> items;
    // The Sound item has no tap but supplies a factory for its trailing widget. The Help item has
    // a tap and no factory.
    items << OptionBlockItem{QStringLiteral("Sound"), QStringLiteral("volume_up"), nullptr, {}, {}, [] { return new QWidget; }};
    items << OptionBlockItem{QStringLiteral("Help"), QStringLiteral("help"), [&] { ++taps; }, {}, {}, {}};
    OptionsBlock block(QStringLiteral("Settings"), items);
    ASSERT_EQ(block.rows().size(), 2);
    auto *soundRow = qobject_cast<OptionRow *>(block.rows()[0]->child());
    ASSERT_NE(soundRow, nullptr);
    // The trailing view is the plain QWidget the factory returned, in place of a chevron.
    EXPECT_STREQ(soundRow->trailingView()->metaObject()->className(), "QWidget");
    EXPECT_EQ(block.rows()[0]->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(block.rows()[1]->cursor().shape(), Qt::PointingHandCursor);
    // The block as a whole has no tap of its own. Only its rows react.
    EXPECT_FALSE(block.block()->hasOnTap());
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    // Even the tapless Sound row animates its hover to t 1 after 250 ms.
    QCoreApplication::sendEvent(block.rows()[0], &enter);
    block.rows()[0]->animation()->setCurrentTime(250);
    EXPECT_DOUBLE_EQ(block.rows()[0]->t(), 1.0);
}

TEST(OptionsBlock, RowSpacingFollowsTheWidthClassThroughScaleChanges)
{
    // The rows' column rescales itself on every scale change; the tablet spacing must survive that.
    QWidget window;
    // DesktopScale hosts the ScaledBox page and rescales it when the window size changes.
    auto *scale = new DesktopScale(&window);
    QList<OptionBlockItem> items;
    for (const char *title : {"A", "B"})
        items << OptionBlockItem{QString::fromLatin1(title), QStringLiteral("home"), [] {}, {}, {}, {}};
    auto *page = new ScaledBox;
    auto *block = new OptionsBlock(QStringLiteral("Settings"), items);
    page->box()->addWidget(block);
    page->box()->addStretch();
    scale->setChild(page);
    // The gap is the number of pixels between the bottom of row 0 and the top of row 1.
    // QRect::bottom is top plus height minus 1, hence the extra minus 1.
    auto gap = [block] {
        const QList<HoverNudge *> rows = block->rows();
        return rows[1]->geometry().top() - rows[0]->geometry().bottom() - 1;
    };
    // Widths go from desktop to tablet to narrow and back to desktop, so the test checks that
    // spacing returns to 16 after shrinking.
    struct Row { QSize window; int gap; } rows[] = {
        {QSize(1366, 768), 16}, {QSize(1000, 700), 14 /* 16 units at 0.85 */}, {QSize(500, 700), 10 /* 12 at 0.85 */},
        {QSize(1366, 768), 16},
    };
    window.show();
    for (const Row &r : rows) {
        window.resize(r.window);
        // The scale follows the window rect, and processEvents lets the layouts run before the gap
        // is measured.
        scale->setGeometry(window.rect());
        QCoreApplication::processEvents();
        EXPECT_EQ(gap(), r.gap) << r.window.width();
    }
}

TEST(AppLinearProgressBar, FillIsClampedShareOfTrack)
{
    // Value 0.5, a green fill and a height of 12.
    AppLinearProgressBar bar(0.5, Qt::green, 12);
    bar.resize(200, 12);
    // Fill width is the value clamped to 0..1 times the track width: 0.5 gives 100 of 200, 1.4
    // gives 200, and -0.2 gives 0.
    EXPECT_DOUBLE_EQ(bar.fillWidth(), 100);
    bar.setValue(1.4);
    EXPECT_DOUBLE_EQ(bar.fillWidth(), 200);
    bar.setValue(-0.2);
    EXPECT_DOUBLE_EQ(bar.fillWidth(), 0);
    EXPECT_NEAR(bar.trackColor().alphaF(), 0.2, 0.01);
}
