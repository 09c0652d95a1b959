#include "app/features/games/raduza_dired/presentation/game/block_label.h"

#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_fonts.h"
#include "app/shared/widgets/painting/gaussian_blur.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cstring>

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
// The box of `image` holding every pixel with colour; null when none has any.
QRect labelInkBox(const QImage &image)
{
    const int width = image.width(), height = image.height();
    int left = width, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int first = 0;
        while (first < width && qAlpha(row[first]) == 0)
            ++first;
        if (first == width)
            continue;
        int last = width - 1;
        while (qAlpha(row[last]) == 0)
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = top < 0 ? y : top;
        bottom = y;
    }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Blurs `image` (premultiplied) only around its ink, which a label's text fills a small part of: a box grown by
// more than the blur's reach keeps transparent edges through every pass, so the pixels come out as if the whole
// picture were blurred. A new block's label is made while the game runs, in its frame.
void blurLabelInk(QImage &image, double sigma)
{
    const int margin = GaussianBlur::reach(sigma) + 1;
    const QRect box = labelInkBox(image).adjusted(-margin, -margin, margin, margin) & image.rect();
    if (box.isEmpty())
        return;
    QImage part = image.copy(box);
    GaussianBlur::apply(part, sigma);
    const auto bytes = static_cast<size_t>(box.width()) * 4;
    for (int y = 0; y < box.height(); ++y)
        std::memcpy(image.scanLine(box.y() + y) + box.x() * 4, part.constScanLine(y), bytes);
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
    blurLabelInk(label, kShadowBlur * pixelRatio / 2);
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
