/*
 * Draws its text as a glyph outline filled with a vertical red, orange and yellow gradient.
 * glyphs() builds that outline at the current scale. sizeHint measures the same font. paintEvent
 * centres the outline vertically in whatever height the widget is given.
 */
#include "app/features/home/presentation/widgets/fire_text.h"

#include "app/core/theme/app_fonts.h"
#include "app/core/theme/app_theme.h"
#include "app/features/home/presentation/widgets/home_palette.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

FireText::FireText(const QString &text, double fontSize, QWidget *parent) : ScaledWidget(parent), m_text(text), m_size(fontSize)
{
    setAccessibleName(text);
}

void FireText::setText(const QString &text)
{
    // An unchanged text returns early, so setting the same string again triggers no relayout or
    // repaint.
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QPainterPath FireText::glyphs() const
{
    const QFont font = AppFonts::font(theme().fontFamily, pxf(m_size), 900);
    QPainterPath path;
    // The baseline is placed at the font's ascent, so the outline's top lands at y = 0 instead of
    // rising above it.
    path.addText(QPointF(0, QFontMetricsF(font).ascent()), font, m_text);
    return path;
}

QSize FireText::sizeHint() const
{
    const QFont font = AppFonts::font(theme().fontFamily, pxf(m_size), 900);
    const QFontMetricsF metrics(font);
    // The advance is rounded up and widened by 2 px, and the height is rounded up, so the hint is
    // never smaller than the drawn text.
    return QSize(int(std::ceil(metrics.horizontalAdvance(m_text))) + 2, int(std::ceil(metrics.height())));
}

void FireText::paintEvent(QPaintEvent *)
{
    const QPainterPath path = glyphs();
    const QRectF box = path.boundingRect();
    // The gradient spans the outline's own bounding box rather than the widget, so all three
    // colours always fall across the glyphs.
    QLinearGradient fire(QPointF(0, box.top()), QPointF(0, box.bottom()));
    fire.setColorAt(0, HomePalette::flameRed());
    fire.setColorAt(0.5, HomePalette::flameOrange());
    fire.setColorAt(1, HomePalette::flameYellow());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Centres the text block vertically: a 40 px tall widget with a 30 px hint shifts the outline
    // down by 5 px.
    p.translate(0, (height() - sizeHint().height()) / 2.0);
    p.fillPath(path, fire);
}
