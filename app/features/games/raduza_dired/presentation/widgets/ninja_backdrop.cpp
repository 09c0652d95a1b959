#include "app/features/games/raduza_dired/presentation/widgets/ninja_backdrop.h"

#include "app/shared/widgets/images/asset_image.h"

#include <QPainter>

NinjaBackdrop::NinjaBackdrop(QWidget *parent)
    : QWidget(parent), m_background(AssetImage::load(QStringLiteral("assets/images/ninja_number_bg.png")))
{
    setObjectName(QStringLiteral("NinjaBackdrop"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NinjaBackdrop::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (m_background.isNull())
        return;
    // Scaled once per size, since every frame repaints.
    if (m_coverSize != size()) {
        m_coverSize = size();
        const QSize scaled = m_background.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        m_cover = m_background.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    p.drawPixmap((width() - m_cover.width()) / 2, (height() - m_cover.height()) / 2, m_cover);
}
