#include "app/features/games/raduza_dired/presentation/game/block_label.h"

#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_fonts.h"
#include "app/shared/widgets/painting/gaussian_blur.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace {
constexpr double kFontSize = 22;
constexpr double kShadowBlur = 2;
constexpr double kShadowOpacity = 0.3;
constexpr int kInkMarginRows = 8;

bool labelRowHasInk(const QImage &image, int y)
{
    const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    return std::any_of(row, row + image.width(), [](QRgb pixel) { return qAlpha(pixel) != 0; });
}
} // namespace

QImage renderBlockLabel(const QString &text, QSizeF blockSize, double pixelRatio)
{
    const QFont font = AppFonts::font(QStringLiteral("lexend"), kFontSize, 700);
    // A long expression may be wider than its block: the picture grows to the text (and its shadow's reach)
    // so that nothing is cut, and the painter centres it on the block.
    const double textWidth = QFontMetricsF(font).horizontalAdvance(text) + 2 * (1 + 2 * kShadowBlur);
    const QSizeF size(std::max(blockSize.width(), textWidth), blockSize.height());
    const QSize pixels(qCeil(size.width() * pixelRatio), qCeil(size.height() * pixelRatio));
    const QRectF box(QPointF(0, 0), size);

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

QRect labelInkRows(const QImage &label)
{
    const QImage image = label.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int top = 0;
    while (top < image.height() && !labelRowHasInk(image, top))
        ++top;
    if (top == image.height())
        return {};
    int bottom = image.height() - 1;
    while (!labelRowHasInk(image, bottom))
        --bottom;
    top = std::max(0, top - kInkMarginRows);
    bottom = std::min(image.height() - 1, bottom + kInkMarginRows);
    return QRect(0, top, image.width(), bottom - top + 1);
}
