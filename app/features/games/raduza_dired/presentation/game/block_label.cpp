#include "app/features/games/raduza_dired/presentation/game/block_label.h"

#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_fonts.h"
#include "app/shared/widgets/painting/gaussian_blur.h"

#include <QPainter>
#include <QtMath>

namespace {
constexpr double kFontSize = 22;
constexpr double kShadowBlur = 2;
constexpr double kShadowOpacity = 0.3;
} // namespace

QImage renderBlockLabel(const QString &text, QSizeF blockSize, double pixelRatio)
{
    const QSize pixels(qCeil(blockSize.width() * pixelRatio), qCeil(blockSize.height() * pixelRatio));
    const QFont font = AppFonts::font(QStringLiteral("lexend"), kFontSize, 700);
    const QRectF box(QPointF(0, 0), blockSize);

    QImage shadow(pixels, QImage::Format_ARGB32_Premultiplied);
    shadow.setDevicePixelRatio(pixelRatio);
    shadow.fill(Qt::transparent);
    {
        QPainter p(&shadow);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font);
        p.setPen(AppColors::blackAlpha(qRound(255 * kShadowOpacity)));
        p.drawText(box.translated(1, 1), Qt::AlignCenter, text);
    }
    QImage label = shadow;
    GaussianBlur::apply(label, kShadowBlur * pixelRatio / 2);
    QPainter p(&label);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, text);
    return label;
}
