#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"
#include "app/shared/widgets/typography/app_icons.h"

#include <optional>

// A standard icon drawn from an icon font by its ligature name ("close", "chevron_right", ...); a bare name
// is drawn by the filled Material Icons font, an `IconGlyph` (see AppIcons) by the font of its style.
class AppIcon : public ScaledWidget {
    Q_OBJECT
public:
    AppIcon(const QString &name, double size, std::optional<QColor> color = std::nullopt, QWidget *parent = nullptr);
    AppIcon(const IconGlyph &glyph, double size, std::optional<QColor> color = std::nullopt, QWidget *parent = nullptr);
    void setName(const QString &name);
    void setGlyph(const IconGlyph &glyph);
    QString name() const { return m_name; }
    IconStyle style() const { return m_style; }
    void setColor(std::optional<QColor> color);
    void setIconSize(double size);
    QColor effectiveColor() const;

    // Draws icon `name` of the font of `style` into `box` (pixels).
    static void paint(QPainter &painter, const QRectF &box, const QString &name, double pixelSize, const QColor &color,
                      IconStyle style = IconStyle::filled);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    IconStyle m_style = IconStyle::filled;
    double m_size;
    std::optional<QColor> m_color;
};
