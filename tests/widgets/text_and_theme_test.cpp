/*
 * Checks the theme and typography layer by what it produces. It covers shipped fonts and the style
 * and font that every AppText variant resolves to. It checks that line limits, kept layouts and
 * the kept glyph rim follow every input they depend on, and that a score text counts in whole
 * numbers. Real widgets are built. The rim test paints a striped host and compares pixel grabs
 * channel by channel. It relies on RimStage applying rimSteps in list order, so a stage built
 * fresh at step n matches one changed step by step. Focus rings, accessibility and easing curves
 * are separate small cases.
 */
#include "app/core/theme/app_curves.h"
#include "app/core/theme/app_fonts.h"
#include "app/core/theme/app_theme.h"
#include "app/core/theme/focus_styles.h"
#include "app/core/theme/theme_scope.h"
#include "app/shared/widgets/layout/scale_context.h"
#include "app/shared/widgets/typography/animated_score_text.h"
#include "app/shared/widgets/typography/app_text.h"
#include "tests/support/widget_test_helpers.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

TEST(AppFonts, ShippedFamiliesAreRegistered)
{
    // registerAll runs first so that the families queried below exist in the font database, and
    // its own result is asserted too.
    EXPECT_TRUE(AppFonts::registerAll());
    const QStringList families = QFontDatabase::families();
    EXPECT_TRUE(families.contains(AppFonts::textFamily())) << families.join(',').toStdString();
    EXPECT_TRUE(families.contains(AppFonts::iconFamily()));
    // QFontInfo reports the family the font actually matched, so a family that failed to register
    // would show up here as a fallback name.
    EXPECT_EQ(QFontInfo(AppFonts::font("lexend", 14, 400)).family(), AppFonts::textFamily());
    // "lexend_bold" is the same family at weight 700, whatever weight the style carries.
    const QFont bold = AppFonts::font("lexend_bold", 14, 400);
    EXPECT_EQ(QFontInfo(bold).family(), AppFonts::textFamily());
    // The 400 passed in is overridden by the style name: QFont::Bold is 700.
    EXPECT_EQ(bold.weight(), QFont::Bold);
}

// One expected row per text variant: pixel size, weight, letter spacing, line-height multiplier
// and colour as ARGB.
struct VariantRow {
    AppTextVariant variant;
    double size;
    int weight;
    double spacing;
    double height;
    QRgb color;
};

TEST(AppText, OnlyTextAndVariantMatchesThemeStyleForEveryVariant)
{
    const VariantRow table[] = {
        {AppTextVariant::displayLarge, 32, 700, -0.5, 1.2, 0xFF212121},
        {AppTextVariant::displayMedium, 28, 700, -0.5, 1.2, 0xFF212121},
        {AppTextVariant::displaySmall, 24, 700, -0.3, 1.2, 0xFF212121},
        {AppTextVariant::headlineLarge, 22, 600, -0.2, 1.3, 0xFF212121},
        {AppTextVariant::headlineMedium, 20, 600, -0.15, 1.3, 0xFF212121},
        {AppTextVariant::headlineSmall, 18, 600, 0, 1.3, 0xFF212121},
        {AppTextVariant::titleLarge, 16, 600, 0, 1.4, 0xFF212121},
        {AppTextVariant::titleMedium, 14, 600, 0.1, 1.4, 0xFF212121},
        {AppTextVariant::titleSmall, 12, 600, 0.1, 1.4, 0xFF424242},
        {AppTextVariant::bodyLarge, 16, 400, 0.15, 1.5, 0xFF212121},
        {AppTextVariant::bodyMedium, 14, 400, 0.25, 1.5, 0xFF212121},
        {AppTextVariant::bodySmall, 12, 400, 0.4, 1.5, 0xFF424242},
        {AppTextVariant::labelLarge, 14, 600, 0.5, 1.4, 0xFF212121},
        {AppTextVariant::labelMedium, 12, 600, 0.5, 1.4, 0xFF424242},
        {AppTextVariant::labelSmall, 11, 500, 0.5, 1.4, 0xFF424242},
    };
    // A variant added to the enum without a row here would otherwise go untested, so the count
    // must match before any row is checked.
    ASSERT_EQ(std::size(table), size_t(appTextVariantCount));
    const AppTheme theme = AppTheme::lightTheme();
    for (const VariantRow &row : table) {
        // Names the current variant in every failure reported during this iteration.
        SCOPED_TRACE(appTextVariantName(row.variant).toStdString());
        // Built without a parent or ThemeScope, so the style it resolves must equal the light
        // theme's style for that variant.
        AppText text(QStringLiteral("Hello"), row.variant);
        const AppTextStyle s = text.resolvedStyle();
        EXPECT_EQ(s, theme.textStyle(row.variant));
        EXPECT_EQ(s.fontFamily, QStringLiteral("lexend"));
        EXPECT_DOUBLE_EQ(s.fontSize, row.size);
        EXPECT_EQ(s.fontWeight, row.weight);
        EXPECT_DOUBLE_EQ(s.letterSpacing, row.spacing);
        EXPECT_DOUBLE_EQ(s.height, row.height);
        EXPECT_EQ(s.color.rgba(), row.color);
        // The font is built from the resolved style; for bodyLarge the height check expects
        // ceil(16 * 1.5) = 24 pixels at a width wide enough for one line.
        const QFont f = text.resolvedFont();
        // pixelSize is an int, so a fractional size would round; every row here uses a whole size.
        EXPECT_EQ(f.pixelSize(), qRound(row.size));
        EXPECT_EQ(f.weight(), row.weight);
        EXPECT_NEAR(f.letterSpacing(), row.spacing, 1.0 / 64); // Qt keeps 26.6 fixed point
        // The line box is the size times the line height.
        EXPECT_EQ(text.heightForWidth(1000), int(std::ceil(row.size * row.height)));
    }
}

TEST(AppText, ReplacementsOverrideOnlyWhatIsGiven)
{
    AppText text(QStringLiteral("x"), AppTextVariant::titleSmall);
    text.setColor(QColor(Qt::red));
    text.setFontSize(30);
    // This family name carries a weight of its own, which reaches the font while the style's
    // fontWeight stays unchanged.
    text.setFontFamily(QStringLiteral("lexend_bold"));
    const AppTextStyle s = text.resolvedStyle();
    EXPECT_EQ(s.color, QColor(Qt::red));
    EXPECT_DOUBLE_EQ(s.fontSize, 30);
    // Weight and line height were not overridden, so they keep titleSmall's 600 and 1.4.
    EXPECT_EQ(s.fontWeight, 600);
    EXPECT_DOUBLE_EQ(s.height, 1.4);
    // The font weight follows the lexend_bold family, not the style's 600.
    EXPECT_EQ(text.resolvedFont().weight(), 700);
}

TEST(AppText, MaxLinesEndsWithEllipsisAndWithoutItTextWraps)
{
    const QString longText = QStringLiteral("The quick brown fox jumps over the lazy dog again and again and again");
    AppText one(longText, AppTextVariant::bodyMedium);
    // Limiting to one line switches the effective overflow to ellipsis without any overflow setter
    // being called.
    one.setMaxLines(1);
    EXPECT_EQ(one.effectiveOverflow(), AppTextOverflow::ellipsis);
    // At 150 pixels the sentence needs several lines, so the one kept line must end in U+2026.
    const QStringList lines = one.visibleLines(150);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QChar(0x2026))) << lines[0].toStdString();
    EXPECT_TRUE(one.isTruncated(150));
    // The height is a single line box: ceil(14 * 1.5) = 21.
    EXPECT_EQ(one.heightForWidth(150), int(std::ceil(14 * 1.5)));

    AppText two(longText, AppTextVariant::bodyMedium);
    two.setMaxLines(2);
    EXPECT_EQ(two.visibleLines(150).size(), 2);

    AppText free(longText, AppTextVariant::bodyMedium);
    // Without a line limit the overflow stays clip and all the words are kept across lines.
    EXPECT_EQ(free.effectiveOverflow(), AppTextOverflow::clip);
    const QStringList all = free.visibleLines(150);
    EXPECT_GT(all.size(), 2);
    for (const QString &l : all)
        EXPECT_FALSE(l.contains(QChar(0x2026)));
    EXPECT_FALSE(free.isTruncated(150));
    // Joining the lines and dropping spaces must give back the text, so wrapping loses or repeats
    // no character other than spaces.
    EXPECT_EQ(all.join(QString()).remove(' '), QString(longText).remove(' '));

    // Short text under maxLines is not cut.
    AppText shortText(QStringLiteral("Hi"), AppTextVariant::bodyMedium);
    shortText.setMaxLines(1);
    EXPECT_EQ(shortText.visibleLines(150), QStringList{QStringLiteral("Hi")});
}

// Layouts are kept between measurements; each thing a layout depends on must still move it.
TEST(AppText, KeptLayoutFollowsTextThemeScaleAndLineLimit)
{
    QWidget scope;
    auto *text = new AppText(QStringLiteral("one two three four five six seven eight nine ten"),
                             AppTextVariant::bodyMedium, &scope);
    // A very wide width gives one line and 150 forces wrapping, so the two heights differ and show
    // which layout was used.
    const int oneLine = text->heightForWidth(100000);
    const int wrapped = text->heightForWidth(150);
    ASSERT_GT(wrapped, oneLine);
    EXPECT_EQ(text->heightForWidth(100000), oneLine); // asked again: the same answer

    // Changing the text must drop the kept layout, because one word fits on a single line at 150.
    text->setText(QStringLiteral("one"));
    EXPECT_EQ(text->heightForWidth(150), oneLine);
    text->setText(QStringLiteral("one two three four five six seven eight nine ten"));
    EXPECT_EQ(text->heightForWidth(150), wrapped);

    // A one-line limit caps the height at the one-line value, and nullopt removes the limit again.
    text->setMaxLines(1);
    EXPECT_EQ(text->heightForWidth(150), oneLine);
    text->setMaxLines(std::nullopt);

    AppTheme bigger = AppTheme::lightTheme();
    // Doubling bodyMedium in a theme installed on the parent must reach the child's kept layout.
    bigger.textStyles[static_cast<size_t>(AppTextVariant::bodyMedium)].fontSize *= 2;
    ThemeScope::install(&scope, bigger);
    EXPECT_GT(text->heightForWidth(150), wrapped);
    // Reinstalling the light theme must give exactly the first wrapped height, so nothing of the
    // larger layout may linger.
    ThemeScope::install(&scope, AppTheme::lightTheme());
    EXPECT_EQ(text->heightForWidth(150), wrapped);

    // The parent's scale factor also feeds the layout, and a factor of 2.0 makes the text taller.
    ScaleContext::setFactor(&scope, 2.0);
    EXPECT_GT(text->heightForWidth(150), wrapped);
}

namespace {
// A busy background under a text, so that a rim out of place shows.
class StripedHost : public QWidget {
protected:
    // Fills the whole widget with a diagonal two-colour gradient, so the pixels behind the text
    // vary with position and a shifted rim changes what is painted.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, width(), height());
        g.setColorAt(0, QColor::fromRgba(0xFFFFD54F));
        g.setColorAt(1, QColor::fromRgba(0xFF29B6F6));
        p.fillRect(rect(), g);
    }
};

// Each step changes one thing the rim around the glyphs depends on.
const std::vector<std::function<void(QWidget &, AppText &)>> rimSteps = {
    [](QWidget &, AppText &t) { t.setHalo(AppTextHalo{QColor(0, 0, 0, 191), 3}); },
    [](QWidget &, AppText &t) { t.setText(QStringLiteral("Cleo 760")); },
    [](QWidget &, AppText &t) { t.setHalo(AppTextHalo{QColor(0, 0, 0, 191), 1.5}); },
    [](QWidget &, AppText &t) { t.setHalo(AppTextHalo{QColor(120, 0, 0, 255), 1.5}); },
    [](QWidget &, AppText &t) { t.setTextAlign(Qt::AlignHCenter); },
    [](QWidget &, AppText &t) { t.resize(t.width() + 37, t.height()); },
    [](QWidget &, AppText &t) { t.setText(QStringLiteral("Ana and Ben share the top of the board")); },
    [](QWidget &host, AppText &) {
        // A copy of the light theme with titleLarge one and a half times larger; installed on the
        // host, it reaches the text through its parent.
        AppTheme bigger = AppTheme::lightTheme();
        bigger.textStyles[static_cast<size_t>(AppTextVariant::titleLarge)].fontSize *= 1.5;
        ThemeScope::install(&host, bigger);
    },
    [](QWidget &host, AppText &) { ScaleContext::setFactor(&host, 1.25); },
};

// A white text on the busy background, as the podium's names stand, after the first `steps` changes.
struct RimStage {
    // The host is declared before the text so that it exists when the text takes it as parent, and
    // it deletes the text as its child when destroyed.
    StripedHost host;
    AppText *text = new AppText(QStringLiteral("Ana 980"), AppTextVariant::titleLarge, &host);

    // Colour, line limit and geometry are set before any step, so kept and fresh stages start
    // alike; the resize step widens the text from this 260.
    explicit RimStage(size_t steps = 0)
    {
        host.resize(320, 160);
        text->setColor(Qt::white);
        text->setMaxLines(2);
        text->setGeometry(13, 21, 260, 120);
        for (size_t i = 0; i < steps; ++i)
            rimSteps[i](host, *text);
    }
    // grab renders the host together with its child, so the picture includes the gradient under
    // the text.
    QImage picture() { return host.grab().toImage(); }
};

// The largest difference of one colour channel between two pictures of one size.
int largestChannelDifference(const QImage &a, const QImage &b)
{
    // b is read at a's coordinates, so both images must have the same size; only red, green and
    // blue count, and alpha is ignored.
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}
} // namespace

// The rim is stroked once and kept; whatever it depends on changes, the text paints what a new one paints. A
// text just made and one changed to the same settings differ by up to 20 levels on antialiased edges (so they
// do when the rim is stroked afresh for every paint), while a rim left from before is off by 100 and more.
TEST(AppText, AKeptRimPaintsWhatAFreshOnePaints)
{
    // One stage is changed step by step and kept, and each step is compared with a stage built
    // fresh at that step.
    RimStage kept;
    QImage before = kept.picture();
    for (size_t step = 1; step <= rimSteps.size(); ++step) {
        SCOPED_TRACE(step);
        rimSteps[step - 1](kept.host, *kept.text);
        const QImage now = kept.picture();
        // A bound of 32 sits above the up to 20 levels of antialiasing noise and well below the
        // 100 of a rim left from before.
        EXPECT_LE(largestChannelDifference(now, RimStage(step).picture()), 32);
        EXPECT_EQ(kept.picture(), now); // painted again from what was kept
        // Each step must move the picture by more than 60 levels, so a step that changed nothing
        // could not pass as a correctly refreshed rim.
        EXPECT_GT(largestChannelDifference(now, before), 60);
        before = now;
    }
}

TEST(AppText, MarkupIsShownAsPlainText)
{
    // Tags and entities are not interpreted: the line keeps the angle brackets and the &amp;
    // literally.
    AppText text(QStringLiteral("<b>bold</b> &amp;"), AppTextVariant::bodyMedium);
    EXPECT_EQ(text.visibleLines(1000), QStringList{QStringLiteral("<b>bold</b> &amp;")});
}

TEST(AnimatedScoreText, CountsBothWaysInWholeNumbersWithin400ms)
{
    AnimatedScoreText score(10, 24);
    EXPECT_EQ(score.text(), QStringLiteral("10"));
    // The score resolves its own style, weight 900 in white, not the variant defaults checked
    // above.
    EXPECT_EQ(score.resolvedStyle().fontWeight, 900);
    EXPECT_EQ(score.resolvedStyle().color, QColor(Qt::white));

    // Animates to `to`, samples every 10 ms across the 400 ms and keeps each newly shown number.
    // From 10 to 20 this must be 10, 11, and so on up to 20, each once and in order.
    auto run = [&score](int to, int from) {
        score.setValue(to);
        EXPECT_EQ(score.animation()->duration(), 400);
        QList<int> seen;
        for (int t = 0; t <= 400; t += 10) {
            // Setting the current time directly steps the animation without needing a running
            // clock.
            score.animation()->setCurrentTime(t);
            bool ok = false;
            const int shown = score.text().toInt(&ok);
            EXPECT_TRUE(ok) << score.text().toStdString(); // never a fraction
            if (seen.isEmpty() || seen.last() != shown)
                seen << shown;
        }
        QList<int> expected;
        // Steps by +1 or -1 according to direction; from 20 to 10 this yields 20 down to 11, and
        // 10 is appended after the loop.
        for (int v = from; v != to; v += (to > from ? 1 : -1))
            expected << v;
        expected << to;
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(score.shownValue(), to);
    };
    run(20, 10);
    run(10, 20);
}

TEST(AnimatedScoreText, ChangeDuringRunRestartsFromShownNumber)
{
    AnimatedScoreText score(0, 24);
    score.setValue(100);
    // At 200 of the 400 ms the shown value is expected halfway, 50.
    score.animation()->setCurrentTime(200);
    EXPECT_EQ(score.shownValue(), 50);
    // The new run must start from the shown 50, not from the old start 0 or the old target 100.
    score.setValue(0);
    EXPECT_DOUBLE_EQ(score.animation()->startValue().toDouble(), 50);
    score.animation()->setCurrentTime(400);
    EXPECT_EQ(score.shownValue(), 0);
}

TEST(FocusStyles, RingOnlyWhileFocused)
{
    QWidget window;
    QWidget target(&window);
    // The window is activated so that focus can land on the target.
    activateForTest(&window);
    target.setFocusPolicy(Qt::StrongFocus);
    // Before focus there is neither a ring nor an overlay.
    EXPECT_FALSE(FocusStyles::ring(&target).has_value());
    EXPECT_FALSE(FocusStyles::overlay(&target).has_value());
    QTest::keyClick(&window, Qt::Key_Shift); // the keyboard is in use
    // Focus comes with a tab reason after a key press, as keyboard navigation would give it.
    target.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(target.hasFocus());
    const auto ring = FocusStyles::ring(&target);
    ASSERT_TRUE(ring.has_value());
    EXPECT_DOUBLE_EQ(ring->width, 2);
    EXPECT_EQ(ring->color.rgba(), 0xFF212121u);
    EXPECT_EQ(FocusStyles::overlay(&target)->rgba(), QColor::fromRgba(0x331A5FAB).rgba());
}

// A text is read as what it shows now; a name given on purpose wins.
TEST(AppText, AssistiveTechnologyReadsTheShownText)
{
    AppText text(QStringLiteral("4:05"), AppTextVariant::bodyMedium);
    // The interface is queried once and reread after each change, so it must follow the widget's
    // current text.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&text);
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->role(), QAccessible::StaticText);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("4:05"));
    text.setText(QStringLiteral("4:04"));
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("4:04"));
    // An explicit accessible name replaces the shown text as the name that is read.
    text.setAccessibleName(QStringLiteral("Time left"));
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Time left"));
}

TEST(AppCurves, NamedCurvesAreTheExactCubics)
{
    // Values of the cubic (x1, y1, x2, y2) at the parameter where x = 0.5 were computed independently.
    EXPECT_NEAR(AppCurves::easeInOut().valueForProgress(0.5), 0.5, 1e-3);
    EXPECT_NEAR(AppCurves::easeIn().valueForProgress(0.5), 0.3153, 2e-3);
    EXPECT_NEAR(AppCurves::easeOutCubic().valueForProgress(0.5), 0.8751, 2e-3);
    // ease-out-back overshoots above 1 before settling.
    double peak = 0;
    // Sampling 101 points from 0 to 1 finds the overshoot, and the curve must still end at 1.
    for (int i = 0; i <= 100; ++i)
        peak = std::max(peak, AppCurves::easeOutBack().valueForProgress(i / 100.0));
    EXPECT_GT(peak, 1.0);
    EXPECT_NEAR(AppCurves::easeOutBack().valueForProgress(1.0), 1.0, 1e-9);
}
