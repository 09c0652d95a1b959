/*
 * Shows one game as a raised, pressable card. The constructor sets its colours, radius, depth, tap
 * action and shared-element tag, and loads the artwork. Each hover change restarts a tilt
 * animation from the current progress towards 1 or 0, and every frame stores the progress,
 * repaints and emits tiltChanged. paintCard draws the edge shadow, the face, the clipped content
 * and the focus ring. paintEvent calls it only while the card is not lifted. paintContent lays out
 * the art, title and tag pill in design units and scales them down as a single block.
 */
#include "app/features/home/presentation/widgets/game_card.h"

#include "app/core/theme/app_colors.h"
#include "app/core/config/asset_images.h"
#include "app/core/theme/app_fonts.h"
#include "app/core/theme/app_theme.h"
#include "app/shared/widgets/animations/shared_element.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/painting/box_shadow.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {
// These sizes are in design units; paintContent scales them all by one fit factor.
constexpr double artHeight = 96;
constexpr double titleSize = 20;
constexpr double tagSize = 12;
constexpr double gap = 10;
constexpr double pillPadH = 10;
constexpr double pillPadV = 4;
} // namespace

GameCard::GameCard(GameCardInfo info, std::function<void()> onTap, QWidget *parent)
    : AppPressedContainer(nullptr, info.face, parent), m_info(std::move(info)), m_art(AssetImages::pixmap(m_info.artwork))
{
    setShadowColor(m_info.edge);
    setRadius(24);
    setDepth(6);
    setOnTap(std::move(onTap));
    setAccessibleName(m_info.title);
    setCursor(Qt::PointingHandCursor);
    SharedElement::setTag(this, m_info.sharedTag);
    m_tiltAnim = new QVariantAnimation(this);
    m_tiltAnim->setDuration(liftMs);
    m_tiltAnim->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_tiltAnim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_t = v.toDouble();
        update();
        emit tiltChanged();
    });
}

void GameCard::hoveredChanged()
{
    AppPressedContainer::hoveredChanged();
    m_tiltAnim->stop();
    // The animation starts from the current progress instead of 0 or 1, so a hover reversed
    // mid-lift turns back without a jump, though it still runs the full liftMs.
    m_tiltAnim->setStartValue(m_t);
    m_tiltAnim->setEndValue(isHovered() ? 1.0 : 0.0);
    m_tiltAnim->start();
}

void GameCard::paintEvent(QPaintEvent *)
{
    if (isLifted())
        return; // the section's overlay draws it above the other cards
    QPainter p(this);
    paintCard(p);
}

void GameCard::paintCard(QPainter &p) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath face = faceShape();
    const QColor edge = edgeColor();
    // An unblurred copy of the face, in the edge colour and shifted down by edgeOffset, forms the
    // card's raised edge.
    BoxShadow{edge, QPointF(0, pxf(edgeOffset())), 0}.paint(p, face);
    p.setPen(QPen(edge, pxf(1.5)));
    p.setBrush(color());
    p.drawPath(face);
    p.save();
    p.setClipPath(face);
    // The content is clipped to the rounded face and drawn with the face's top-left as its origin.
    p.translate(face.boundingRect().topLeft());
    paintContent(p);
    p.restore();
    paintFocusRing(p, face);
    p.restore();
}

void GameCard::paintContent(QPainter &p) const
{
    const QRectF box = faceShape().boundingRect();
    const QString family = theme().fontFamily;
    const QFont titleFont = AppFonts::font(family, titleSize, 800);
    const QFont tagFont = AppFonts::font(family, tagSize, 700);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF tagMetrics(tagFont);
    // Natural layout in design units, scaled down as one piece to fit the face less its padding.
    const double artWidth = m_art.isNull() ? artHeight : artHeight * m_art.width() / std::max(1, m_art.height());
    const QSizeF pill(tagMetrics.horizontalAdvance(m_info.tag) + 2 * pillPadH, tagMetrics.height() + 2 * pillPadV);
    const double naturalW = std::max({artWidth, titleMetrics.horizontalAdvance(m_info.title), pill.width()});
    const double naturalH = artHeight + gap + titleMetrics.height() + gap * 0.6 + pill.height();
    const double pad = pxf(16);
    // The available room removes the padding on every side, and the card's depth from the height.
    const QSizeF room(box.width() - 2 * pad, box.height() - 2 * pad - pxf(depth()));
    // A card too small to hold any content draws only its face.
    if (room.width() <= 0 || room.height() <= 0)
        return;
    // The fit factor never exceeds the current scale, so the content can shrink but never grows
    // past it. For a 200 × 150 room and a 180 × 170 natural block at scale 1, fit = min(1, 1.11,
    // 0.88) = 0.88.
    const double fit = std::min({scale(), room.width() / naturalW, room.height() / naturalH});
    const bool centred = ResponsiveLayout::isTablet(this);
    // On tablets the block is centred vertically in the room; elsewhere it sits at the top
    // padding.
    const double top = centred ? pad + (room.height() - naturalH * fit) / 2 : pad;
    p.translate(pad, top);
    p.scale(fit, fit);
    if (!m_art.isNull())
        p.drawPixmap(QRectF(0, 0, artWidth, artHeight), m_art, QRectF(m_art.rect()));
    double y = artHeight + gap;
    p.setFont(titleFont);
    p.setPen(theme().colorScheme.onSurface);
    p.drawText(QPointF(0, y + titleMetrics.ascent()), m_info.title);
    // The 0.6 × gap under the title matches the spacing counted in naturalH, so the pill ends
    // inside the fitted block.
    y += titleMetrics.height() + gap * 0.6;
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::blackAlpha(20)); // black at 8 %
    p.drawRoundedRect(QRectF(QPointF(0, y), pill), pill.height() / 2, pill.height() / 2);
    p.setFont(tagFont);
    p.setPen(theme().colorScheme.onSurface);
    p.drawText(QRectF(QPointF(0, y), pill), Qt::AlignCenter, m_info.tag);
}
