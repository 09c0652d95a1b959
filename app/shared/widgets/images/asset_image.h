#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPixmap>

#include <optional>

// A picture from the compiled-in assets at a height in design units, its width following its aspect ratio
// (or inside a square box when `fitSquare` is set). A missing asset draws nothing.
class AssetImage : public ScaledWidget {
    Q_OBJECT
public:
    AssetImage(const QString &assetPath, double height, QWidget *parent = nullptr);

    void setAsset(const QString &assetPath);
    QString asset() const { return m_path; }
    void setDesignHeight(double height);
    double designHeight() const { return m_height; }
    void setOpacity(double opacity);
    bool isLoaded() const { return !m_pixmap.isNull(); }
    QPixmap pixmap() const { return m_pixmap; }
    // Loads an asset path ("assets/…") through the resource system.
    static QPixmap load(const QString &assetPath);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_path;
    QPixmap m_pixmap;
    double m_height;
    double m_opacity = 1;
};
