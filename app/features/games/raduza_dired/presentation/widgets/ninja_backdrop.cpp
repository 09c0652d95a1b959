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
    // Made once per size, since every frame repaints what lies under the game's moving world: the night sky
    // already laid over black, an opaque picture whose drawing is a plain copy.
    if (!m_missing && m_coverSize != size()) {
        m_coverSize = size();
        m_cover = coverOnBlack();
    }
    QPainter p(this);
    if (m_cover.isNull())
        p.fillRect(rect(), Qt::black);
    else
        p.drawImage(0, 0, m_cover);
}

QImage NinjaBackdrop::coverOnBlack()
{
    const QPixmap original = AssetImages::decode(AssetImages::ninjaNumberBackground);
    m_missing = original.isNull();
    if (m_missing || size().isEmpty())
        return {};
    const QPixmap scaled = original.scaled(original.size().scaled(size(), Qt::KeepAspectRatioByExpanding),
                                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage cover(size(), QImage::Format_RGB32);
    cover.fill(Qt::black);
    QPainter p(&cover);
    p.drawPixmap((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled);
    return cover;
}
