/*
 * Draws the question text line by line, each line centred, in the rounded font at weight 900. The
 * font size starts from the design size for one or several lines and is shrunk by the factor that
 * lets the widest line and all the lines fit the widget. While painting, the entry clock gives a
 * linear fade over fadeTime and an eased slide over slideTime.
 */
#include "app/features/games/maths_challenge/presentation/widgets/maths_question_display.h"

#include "app/core/theme/app_curves.h"
#include "app/core/theme/app_fonts.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_palette.h"
#include "app/shared/widgets/accessibility/kit_accessibility.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {
const QString kRounded = QStringLiteral("din_rounded");
constexpr int kHeaviest = 900;
} // namespace

MathsQuestionDisplay::MathsQuestionDisplay(const QString &questionText, MotionClock motion, QWidget *parent)
    : ScaledWidget(parent), m_text(questionText), m_entry(new ClockAnimation(std::move(motion), slideTime, this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAccessibleName(questionText);
    KitAccessibility::setRole(this, QAccessible::StaticText);
}

double MathsQuestionDisplay::designFontSize() const
{
    return isMultiLine() ? pick(56, 28) : pick(80, 36);
}

double MathsQuestionDisplay::lineHeight(const QFont &font) const
{
    const QFontMetricsF fm(font);
    // Several lines are spaced at 1.3 times the pixel size; a single line uses the font's own
    // height.
    return isMultiLine() ? 1.3 * font.pixelSize() : fm.height();
}

QSizeF MathsQuestionDisplay::naturalSize(double pixelSize) const
{
    const QFont font = AppFonts::font(kRounded, pixelSize, kHeaviest);
    const QFontMetricsF fm(font);
    double width = 0;
    const QStringList lines = m_text.split(QLatin1Char('\n'));
    for (const QString &line : lines)
        width = qMax(width, fm.horizontalAdvance(line));
    return QSizeF(width, lines.size() * lineHeight(font));
}

double MathsQuestionDisplay::fittedPixelSize() const
{
    const double full = pxf(designFontSize());
    const QSizeF natural = naturalSize(full);
    // With nothing measured or no size yet, the full size is used and no division by zero happens.
    if (natural.isEmpty() || width() <= 0 || height() <= 0)
        return full;
    // The tighter of the two ratios wins, capped at 1 so the text never grows: a natural 400×100
    // in a 300×150 widget gives min(0.75, 1.5) = 0.75.
    const double fit = qMin(1.0, qMin(width() / natural.width(), height() / natural.height()));
    return full * fit;
}

double MathsQuestionDisplay::entryOpacity() const
{
    // Opacity rises linearly with elapsed time: 150 ms into the 300 ms fade gives 0.5, and it
    // stays at 1 after the fade.
    return qBound(0.0, double(m_entry->elapsedMs()) / double(fadeTime.count()), 1.0);
}

double MathsQuestionDisplay::entryOffset() const
{
    const double p = AppCurves::easeOut().valueForProgress(m_entry->progress());
    // The eased progress brings the text down from a tenth of the height above its place: at
    // progress 0, a 200-pixel-high widget draws it 20 pixels higher.
    return (1.0 - p) * height() / 10.0;
}

QSize MathsQuestionDisplay::sizeHint() const
{
    // Empty text asks for no space.
    if (m_text.isEmpty())
        return QSize(0, 0);
    return naturalSize(pxf(designFontSize())).toSize();
}

QSize MathsQuestionDisplay::minimumSizeHint() const
{
    if (m_text.isEmpty())
        return QSize(0, 0);
    return QSize(px(40), px(20));
}

void MathsQuestionDisplay::showEvent(QShowEvent *event)
{
    ScaledWidget::showEvent(event);
    // The entry runs only on the first show that has text; later shows leave it as it is.
    if (!m_entry->hasStarted() && !m_text.isEmpty())
        m_entry->start();
}

void MathsQuestionDisplay::scaleChanged()
{
    ScaledWidget::scaleChanged();
    // The design size depends on the scale, so both the size hint and the drawing are renewed.
    updateGeometry();
    update();
}

void MathsQuestionDisplay::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setOpacity(entryOpacity());
    const QFont font = AppFonts::font(kRounded, fittedPixelSize(), kHeaviest);
    p.setFont(font);
    p.setPen(MathsPalette::black87());
    const QFontMetricsF fm(font);
    const double lh = lineHeight(font);
    const QStringList lines = m_text.split(QLatin1Char('\n'));
    // The block of lines is centred vertically, then raised by the entry offset.
    double top = (height() - lines.size() * lh) / 2.0 - entryOffset();
    for (const QString &line : lines) {
        const double w = fm.horizontalAdvance(line);
        // Each baseline centres the font's height within the line height, which matters when 1.3
        // times the size differs from that height.
        const double baseline = top + (lh - fm.height()) / 2.0 + fm.ascent();
        p.drawText(QPointF((width() - w) / 2.0, baseline), line);
        top += lh;
    }
}
