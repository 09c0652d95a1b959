#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <optional>

// A standard icon drawn from the icon font by its ligature name ("close", "chevron_right", ...).
class AppIcon : public ScaledWidget {
    Q_OBJECT
public:
    AppIcon(const QString &name, double size, std::optional<QColor> color = std::nullopt, QWidget *parent = nullptr);
    void setName(const QString &name);
    QString name() const { return m_name; }
    void setColor(std::optional<QColor> color);
    void setIconSize(double size);
    QColor effectiveColor() const;

    // Draws icon `name` into `box` (pixels).
    static void paint(QPainter &painter, const QRectF &box, const QString &name, double pixelSize, const QColor &color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    double m_size;
    std::optional<QColor> m_color;
};
