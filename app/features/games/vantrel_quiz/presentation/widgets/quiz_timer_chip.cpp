/*
 * Draws the quiz timer as a rounded pill holding a clock icon and the time as minutes:seconds. Its
 * colours blend between the normal and the low-time look by m_amount. setLowTime animates that
 * amount toward 1 or 0, and each animation step repaints. setSecondsLeft and setTablet change what
 * is measured and drawn. sizeHint and paintEvent both give every digit a cell as wide as the
 * font's widest digit, so the measured width matches the drawn width and the text does not shift
 * as the seconds change.
 */
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_timer_chip.h"

#include "app/core/theme/app_curves.h"
#include "app/core/theme/app_motion.h"
#include "app/features/games/vantrel_quiz/presentation/theme/quiz_palette.h"
#include "app/shared/widgets/typography/app_icon.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>
#include <QtMath>

#include <algorithm>

namespace {

// Blends each RGBA channel linearly: t = 0 gives a, t = 1 gives b and t = 0.5 gives the midpoint.
// The chip passes m_amount as t.
QColor quizTimerChipMix(QColor a, QColor b, double t)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// These are design units, not pixels. sizeHint and paintEvent both pass them through pxf, so the
// measured and painted layouts agree.
constexpr double quizTimerChipIconGap = 6;
constexpr double quizTimerChipPadX = 14;
constexpr double quizTimerChipPadY = 8;

} // namespace

// Negative seconds are clamped to 0. m_amount starts at its end value, so a chip created in low
// time is red at once, with no animation.
QuizTimerChip::QuizTimerChip(int secondsLeft, bool lowTime, bool tablet, QWidget *parent)
    : ScaledWidget(parent), m_seconds(std::max(0, secondsLeft)), m_low(lowTime), m_tablet(tablet),
      m_amount(lowTime ? 1.0 : 0.0), m_anim(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("quizTimerChip"));
    m_anim->setEasingCurve(AppCurves::easeInOut());
    // Each frame stores the eased amount and schedules a repaint. foreground, fill and edge all
    // read m_amount, so they follow the animation.
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_amount = v.toDouble();
        update();
    });
    setAccessibleName(QStringLiteral("Time left %1").arg(text(m_seconds)));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Negative input gives "00:00". Minutes are not wrapped into hours and not capped at 59, so 6000
// gives "100:00" and 3599 gives "59:59".
QString QuizTimerChip::text(int secondsLeft)
{
    const int s = std::max(0, secondsLeft);
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

// A repeated tick of the same clamped second returns early. Because every digit takes the same
// cell, the width changes only when the character count does, e.g. from "99:59" (5999) to "100:00"
// (6000). Any other change only repaints.
void QuizTimerChip::setSecondsLeft(int seconds)
{
    seconds = std::max(0, seconds);
    if (seconds == m_seconds)
        return;
    const bool widthChanges = text(seconds).size() != text(m_seconds).size();
    m_seconds = seconds;
    setAccessibleName(QStringLiteral("Time left %1").arg(text(m_seconds)));
    if (widthChanges)
        updateGeometry();
    update();
}

// The animation restarts from the current m_amount rather than from 0 or 1. A flip back halfway
// through therefore reverses from the colours on screen, with no jump.
void QuizTimerChip::setLowTime(bool low)
{
    if (low == m_low)
        return;
    m_low = low;
    m_anim->stop();
    m_anim->setStartValue(m_amount);
    m_anim->setEndValue(low ? 1.0 : 0.0);
    m_anim->setDuration(AppMotion::effective(lookChangeMs));
    m_anim->start();
}

// Tablet mode changes both the font and the icon size, so the size hint must be recomputed as well
// as the chip repainted.
void QuizTimerChip::setTablet(bool tablet)
{
    if (tablet == m_tablet)
        return;
    m_tablet = tablet;
    updateGeometry();
    update();
}

QColor QuizTimerChip::foreground() const
{
    return quizTimerChipMix(QuizPalette::nearBlack(), QuizPalette::red(), m_amount);
}

QColor QuizTimerChip::fill() const
{
    return quizTimerChipMix(QuizPalette::black(0.04), AppColors::withOpacity(QuizPalette::red(), 0.08), m_amount);
}

QColor QuizTimerChip::edge() const
{
    return quizTimerChipMix(QuizPalette::black(0.08), AppColors::withOpacity(QuizPalette::red(), 0.30), m_amount);
}

// The pixel size is 22 on tablet and 16 otherwise, scaled. It is kept at 1 or more, because QFont
// does not accept a pixel size of zero or less.
QFont QuizTimerChip::font() const
{
    QFont f(QStringLiteral("lexend"));
    f.setPixelSize(std::max(1, px(m_tablet ? 22 : 16)));
    f.setWeight(QFont::Bold);
    return f;
}

// Returns the largest horizontal advance among '0' to '9'. This is the shared cell width for every
// digit.
double QuizTimerChip::digitCell(const QFont &f) const
{
    const QFontMetricsF m(f);
    double widest = 0;
    for (char c = '0'; c <= '9'; ++c)
        widest = std::max(widest, m.horizontalAdvance(QLatin1Char(c)));
    return widest;
}

// Digits take the shared cell and the colon takes its own advance. This is the same arithmetic
// paintEvent uses to step x.
double QuizTimerChip::textWidth() const
{
    const QFont f = font();
    const double cell = digitCell(f);
    double w = 0;
    for (const QChar c : text(m_seconds))
        w += c.isDigit() ? cell : QFontMetricsF(f).horizontalAdvance(c);
    return w;
}

// The icon is as wide as the font's pixel size. Width is therefore padding + icon + gap + padding,
// plus the text. On a phone at scale 1 that is 2·14 + 16 + 6 = 50 plus the text width. Height is
// 2·8 plus the font's line height.
QSize QuizTimerChip::sizeHint() const
{
    const double fontPx = m_tablet ? 22 : 16;
    const double w = pxf(2 * quizTimerChipPadX + fontPx + quizTimerChipIconGap) + textWidth();
    const double h = pxf(2 * quizTimerChipPadY) + QFontMetricsF(font()).height();
    return QSize(qCeil(w), qCeil(h));
}

void QuizTimerChip::scaleChanged()
{
    updateGeometry();
    update();
}

void QuizTimerChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The rect is inset by half a pixel so the 1 px border falls on pixel centres. A corner radius
    // of half the height turns the rect into a full pill.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(edge(), 1));
    p.setBrush(fill());
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);

    const QFont f = font();
    const double iconSize = pxf(m_tablet ? 22 : 16);
    double x = pxf(quizTimerChipPadX);
    AppIcon::paint(p, QRectF(x, (height() - iconSize) / 2, iconSize, iconSize), QStringLiteral("schedule"), iconSize,
                   foreground());
    x += iconSize + pxf(quizTimerChipIconGap);

    p.setFont(f);
    p.setPen(foreground());
    const QFontMetricsF m(f);
    const double cell = digitCell(f);
    // Centres the font's line box vertically, then moves down by the ascent to reach the baseline.
    const double baseline = (height() - m.height()) / 2 + m.ascent();
    // Each character is centred in its box: a digit in the shared cell, anything else in its own
    // advance. A narrow '1' therefore sits in the middle of the widest digit's width.
    for (const QChar c : text(m_seconds)) {
        const double advance = m.horizontalAdvance(c);
        const double box = c.isDigit() ? cell : advance;
        p.drawText(QPointF(x + (box - advance) / 2, baseline), QString(c));
        x += box;
    }
}
