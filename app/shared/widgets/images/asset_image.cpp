/*
 * Shows one pixmap from the compiled-in assets, sized from a design height and the pixmap's aspect
 * ratio. Setters store the value and repaint; those that change the size also call updateGeometry
 * so the layout asks sizeHint again.
 */
#include "app/shared/widgets/images/asset_image.h"

#include "app/core/config/asset_images.h"

#include <QPainter>

QPixmap AssetImage::load(const QString &assetPath)
{
    // An empty path skips the asset store and gives a null pixmap, which paintEvent then skips.
    return assetPath.isEmpty() ? QPixmap() : AssetImages::pixmap(assetPath);
}

AssetImage::AssetImage(const QString &assetPath, double height, QWidget *parent)
    : ScaledWidget(parent), m_height(height)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAsset(assetPath);
}

void AssetImage::setAsset(const QString &assetPath)
{
    m_path = assetPath;
    m_pixmap = load(assetPath);
    updateGeometry();
    update();
}

void AssetImage::setDesignHeight(double height)
{
    m_height = height;
    updateGeometry();
    update();
}

void AssetImage::setOpacity(double opacity)
{
    m_opacity = opacity;
    update();
}

QSize AssetImage::sizeHint() const
{
    const double h = pxf(m_height);
    // Without a usable pixmap the box is square; a 200 × 100 pixmap at 40 pixels high hints 80 ×
    // 40.
    const double aspect = m_pixmap.isNull() || m_pixmap.height() == 0 ? 1.0 : double(m_pixmap.width()) / m_pixmap.height();
    return QSize(qRound(h * aspect), qRound(h));
}

void AssetImage::paintEvent(QPaintEvent *)
{
    if (m_pixmap.isNull() || m_opacity <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(m_opacity);
    // Fitted inside the widget without cropping, centred.
    const QSizeF fitted = QSizeF(m_pixmap.size()).scaled(size(), Qt::KeepAspectRatio);
    p.drawPixmap(QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted),
                 m_pixmap, QRectF(m_pixmap.rect()));
}
