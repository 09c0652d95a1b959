/*
 * Draws one icon as a font ligature. The widget keeps a name, style, size and optional colour, and
 * sizes itself as a fixed square of the scaled size. It paints through the static paint, which
 * other code can call to draw the same glyph into any box.
 */
#include "app/shared/widgets/typography/app_icon.h"

#include "app/core/theme/app_fonts.h"
#include "app/core/theme/app_theme.h"

#include <QPainter>

AppIcon::AppIcon(const QString &name, double size, std::optional<QColor> color, QWidget *parent)
    : ScaledWidget(parent), m_name(name), m_size(size), m_color(color)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

AppIcon::AppIcon(const IconGlyph &glyph, double size, std::optional<QColor> color, QWidget *parent)
    : AppIcon(glyph.name, size, color, parent)
{
    // The name constructor leaves the style filled; only this one takes the glyph's style.
    m_style = glyph.style;
}

void AppIcon::setName(const QString &name) { m_name = name; update(); }
void AppIcon::setGlyph(const IconGlyph &glyph)
{
    m_name = glyph.name;
    m_style = glyph.style;
    update();
}
void AppIcon::setColor(std::optional<QColor> color) { m_color = color; update(); }
// A new size changes the size hint, so the layout is told as well as the paint.
void AppIcon::setIconSize(double size) { m_size = size; updateGeometry(); update(); }
QColor AppIcon::effectiveColor() const { return m_color.value_or(theme().iconColor); }

QSize AppIcon::sizeHint() const { return QSize(px(m_size), px(m_size)); }

void AppIcon::paint(QPainter &painter, const QRectF &box, const QString &name, double pixelSize, const QColor &color,
                    IconStyle style)
{
    // Font and pen are saved and restored so the caller's painter comes back unchanged.
    painter.save();
    painter.setFont(AppFonts::iconFont(pixelSize, style));
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, name);
    painter.restore();
}

void AppIcon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p, rect(), m_name, pxf(m_size), effectiveColor(), m_style);
}
