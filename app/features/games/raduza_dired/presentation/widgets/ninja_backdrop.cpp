#include "app/features/games/raduza_dired/presentation/widgets/ninja_backdrop.h"

#include "app/core/config/asset_images.h"

#include <QPainter>

NinjaBackdrop::NinjaBackdrop(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NinjaBackdrop"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NinjaBackdrop::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    // Scaled once per size, since every frame repaints.
    if (!m_missing && m_coverSize != size()) {
        m_coverSize = size();
        const QPixmap original = AssetImages::decode(AssetImages::ninjaNumberBackground);
        m_missing = original.isNull();
        m_cover = m_missing ? QPixmap()
                            : original.scaled(original.size().scaled(size(), Qt::KeepAspectRatioByExpanding),
                                              Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (!m_cover.isNull())
        p.drawPixmap((width() - m_cover.width()) / 2, (height() - m_cover.height()) / 2, m_cover);
}
