/*
 * Draws a collapsing page header whose height and look follow one shrink offset in design units.
 * valuesAt turns the offset into a 0 to 1 progress and interpolates colours, corner radius, depth,
 * fade and title placement from it. paintEvent draws from those values, while placeChildren keeps
 * the back button and chip at fixed spots below the inset. attachTo feeds the offset from a scroll
 * bar through setShrinkOffset, which resizes the widget and emits extentChanged only when the
 * height really changes. Back prefers the config's navigation callbacks and falls back to the
 * page's Navigator.
 */
#include "app/shared/widgets/game/game_sliver_header_delegate.h"

#include "app/core/theme/app_fonts.h"
#include "app/core/theme/app_theme.h"
#include "app/shared/widgets/animations/shared_element.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/images/asset_image.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/navigation/app_header_button.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QAbstractScrollArea>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {
double lerp(double a, double b, double t) { return a + (b - a) * t; }
// Each channel, alpha included, is blended as a float, so blending towards a colour with zero
// alpha fades it out.
QColor lerpColor(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(lerp(a.redF(), b.redF(), t), lerp(a.greenF(), b.greenF(), t), lerp(a.blueF(), b.blueF(), t),
                            lerp(a.alphaF(), b.alphaF(), t));
}
const QColor chipOrange = QColor::fromRgba(0xFFFF7A00);
const QColor descriptionGrey = QColor::fromRgba(0xFF616161);
} // namespace

// Both heights add the inset rounded up: a narrow header with inset 23.5 is 220 + 24 = 244 at rest
// and 84 + 24 = 108 collapsed.
double GameSliverHeaderDelegate::maxExtent(double inset, bool tablet) { return kExpanded.of(tablet) + std::ceil(inset); }
double GameSliverHeaderDelegate::minExtent(double inset, bool tablet) { return (tablet ? 110 : 84) + std::ceil(inset); }

GameSliverHeaderDelegate::Values GameSliverHeaderDelegate::valuesAt(double d, double inset, bool T, QColor background,
                                                                    QColor edge, QColor pageBackground, Measure expanded)
{
    const double E = expanded.of(T) + std::ceil(inset), C = minExtent(inset, T);
    Values v;
    // Progress runs over the height the header loses: narrow, default expanded measure, inset 0
    // gives E 220 and C 84, so an offset of 68 is t 0.5 and any offset from 136 up is 1.
    v.t = std::clamp(d / (E - C), 0.0, 1.0);
    const double t = v.t;
    // At full collapse the header takes the page background, so the slim bar merges with the page.
    v.background = lerpColor(background, pageBackground, t);
    QColor clearEdge = edge;
    clearEdge.setAlphaF(0);
    // The edge fades to a transparent copy of itself rather than to another colour, so the lip
    // vanishes without a hue shift.
    v.edge = lerpColor(edge, clearEdge, t);
    v.radius = lerp(T ? 64 : 32, 0, t);
    v.depth = lerp(T ? 6 : 4, 0, t);
    // Fade reaches zero halfway, so at t 0.5 the picture and description are gone while the title
    // is still moving.
    v.fade = std::clamp(1 - 2 * t, 0.0, 1.0);
    v.pictureTop = lerp(82, 42, t) + inset;
    // At t 0.5 on a narrow window the title sits at 59 plus the inset and is 23 units tall;
    // pictureTop is the same on both widths.
    v.titleTop = lerp(T ? 110 : 90, T ? 42 : 28, t) + inset;
    v.titleAlign = t;
    v.titleLeft = lerp(T ? 48 : 24, 0, t);
    v.titleRight = lerp(T ? 200 : 128, 0, t);
    v.titleSize = lerp(T ? 40 : 28, T ? 24 : 18, t);
    return v;
}

GameSliverHeaderDelegate::GameSliverHeaderDelegate(Config config, QWidget *parent)
    : ScaledWidget(parent), m_config(std::move(config)), m_picture(AssetImage::load(m_config.picture))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    SharedElement::setTag(this, m_config.tag);
    m_back = new AppHeaderButton(QStringLiteral("arrow_back"), [this] { back(); }, Qt::black, this);
    m_back->setAccessibleName(QStringLiteral("Back"));

    const bool T = m_config.isTablet;
    auto *row = new ScaledBox(QBoxLayout::LeftToRight);
    row->box()->setDesignSpacing(0);
    // An image and an icon may both be set; each is followed by 6 units of spacing before the
    // label.
    if (m_config.chipImage) {
        row->box()->addWidget(new AssetImage(*m_config.chipImage, T ? 28 : 20));
        row->box()->addDesignSpacing(6);
    }
    if (m_config.chipIcon) {
        row->box()->addWidget(new AppIcon(*m_config.chipIcon, T ? 28 : 20));
        row->box()->addDesignSpacing(6);
    }
    auto *label = new AppText(m_config.chipLabel, AppTextVariant::titleMedium);
    label->setColor(chipOrange);
    label->setFontSize(T ? 20 : 15);
    label->setFontWeight(700);
    label->setMaxLines(1);
    row->box()->addWidget(label);
    m_chipLabel = label;
    // The row ignores the mouse, so presses land on the chip container around it.
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_chip = new AppPressedContainer(row, Qt::white, this);
    m_chip->setShadowColor(AppHeaderButton::edgeColor());
    m_chip->setRadius(T ? 20 : 16);
    m_chip->setDepth(T ? 4 : 3);
    m_chip->setPadding(T ? QMarginsF(16, 12, 16, 12) : QMarginsF(12, 8, 12, 8));
    m_chip->setEnableHover(false);
    m_chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_chip->setAccessibleName(m_config.chipAccessibleName);
}

QString GameSliverHeaderDelegate::bestStreakChipName(int best) { return QStringLiteral("Best streak: %1").arg(best); }

void GameSliverHeaderDelegate::setChipLabel(const QString &label, const QString &accessibleName)
{
    // The accessible name is refreshed even when the label text is unchanged.
    m_config.chipAccessibleName = accessibleName;
    m_chip->setAccessibleName(accessibleName);
    if (label == m_config.chipLabel)
        return;
    // New text can change the chip's width; its geometry is invalidated and placeChildren
    // re-anchors it to the right margin.
    m_config.chipLabel = label;
    m_chipLabel->setText(label);
    m_chipLabel->updateGeometry();
    m_chip->updateGeometry();
    placeChildren();
}

double GameSliverHeaderDelegate::expandedExtent() const
{
    // Unlike the static maxExtent, this uses the config's expanded measure, which may differ from
    // kExpanded.
    return m_config.expanded.of(m_config.isTablet) + std::ceil(m_config.topInset);
}

double GameSliverHeaderDelegate::extent() const
{
    // The height shrinks one for one with the offset but never below the collapsed height: narrow,
    // inset 0, offset 50 gives 170, offset 200 gives 84.
    return std::max(expandedExtent() - m_offset, minExtent(m_config.topInset, m_config.isTablet));
}

GameSliverHeaderDelegate::Values GameSliverHeaderDelegate::values() const
{
    return valuesAt(m_offset, m_config.topInset, m_config.isTablet, m_config.background, m_config.edge,
                    theme().scaffoldBackgroundColor, m_config.expanded);
}

void GameSliverHeaderDelegate::setShrinkOffset(double designOffset)
{
    // Negative offsets count as zero.
    const double d = std::max(0.0, designOffset);
    if (d == m_offset)
        return;
    // Past full collapse the extent stays at its minimum, so no extentChanged is emitted, yet
    // children are still placed and the header repainted.
    const double before = extent();
    m_offset = d;
    if (extent() != before) {
        updateGeometry();
        emit extentChanged(extent());
    }
    placeChildren();
    update();
}

void GameSliverHeaderDelegate::attachTo(QAbstractScrollArea *area)
{
    if (!area)
        return;
    // Scroll bar values are pixels; dividing by the widget's scale gives design units.
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { setShrinkOffset(value / scale()); });
    // The header is made (and remade) after the page under it, so Qt would reach its back button last; Tab
    // follows reading order: the back button goes right before the page's controls. Qt moves a widget in the
    // chain only after a focus stop, and the area is none, so it lends the area a policy for the move.
    const Qt::FocusPolicy policy = area->focusPolicy();
    area->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(area, m_back);
    // The area gets its own focus policy back once the order is set.
    area->setFocusPolicy(policy);
}

void GameSliverHeaderDelegate::back()
{
    const Navigation &n = m_config.navigation;
    Navigator *nav = Navigator::of(this);
    // A canPop callback in the config overrides the navigator; with neither, nothing can pop.
    const bool canPop = n.canPop ? n.canPop() : (nav && nav->canPop());
    if (canPop) {
        if (n.pop)
            n.pop();
        else if (nav)
            nav->maybePop();
        return;
    }
    // When nothing can pop, back goes to the root location, but only if a go callback was given;
    // otherwise the press does nothing.
    if (n.go)
        n.go(QStringLiteral("/"));
}

// The height hint follows the current extent, so the updateGeometry in setShrinkOffset changes the
// laid-out height.
QSize GameSliverHeaderDelegate::sizeHint() const { return QSize(px(360), qRound(pxf(extent()))); }

QRectF GameSliverHeaderDelegate::contentBox() const
{
    // Content is at most 700 design units wide and centred: a 1000 pixel header at scale 1 lays
    // out between x 150 and 850.
    const double w = std::min<double>(width(), pxf(700));
    return QRectF((width() - w) / 2, 0, w, height());
}

void GameSliverHeaderDelegate::placeChildren()
{
    const bool T = m_config.isTablet;
    const QRectF box = contentBox();
    const double side = pxf(T ? 48 : 24);
    const double top = pxf(m_config.topInset) + pxf(T ? 24 : 16);
    const QSize b = m_back->sizeHint();
    const QSize c = m_chip->sizeHint();
    // Both controls are centred on a row as tall as the taller one, below the inset plus 16 or 24
    // units; the offset does not move them.
    const double rowH = std::max(b.height(), c.height());
    m_back->setGeometry(qRound(box.left() + side), qRound(top + (rowH - b.height()) / 2), b.width(), b.height());
    m_chip->setGeometry(qRound(box.right() - side - c.width()), qRound(top + (rowH - c.height()) / 2), c.width(), c.height());
}

void GameSliverHeaderDelegate::paintEvent(QPaintEvent *)
{
    const bool T = m_config.isTablet;
    const Values v = values();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    // The surface on its edge: square top corners, rounded bottom corners.
    const double depth = pxf(v.depth);
    // The face leaves depth pixels at the bottom, where the same shape shifted down and filled
    // with the edge colour shows as a lip.
    const QRectF face(0, 0, width(), std::max(0.0, height() - depth));
    // The radius is capped at half the face height so the two bottom curves never cross on a short
    // header.
    const double r = std::min(pxf(v.radius), face.height() / 2);
    QPainterPath surface;
    surface.moveTo(face.topLeft());
    surface.lineTo(face.topRight());
    surface.lineTo(face.right(), face.bottom() - r);
    // A quadratic curve with the corner as its control point rounds the corner without drawing an
    // exact arc.
    surface.quadTo(face.bottomRight(), QPointF(face.right() - r, face.bottom()));
    surface.lineTo(face.left() + r, face.bottom());
    surface.quadTo(face.bottomLeft(), QPointF(face.left(), face.bottom() - r));
    surface.closeSubpath();
    if (depth > 0)
        p.fillPath(surface.translated(0, depth), v.edge);
    p.fillPath(surface, v.background);

    const QRectF box = contentBox();
    p.save();
    // Everything after this is clipped to the face, so picture and text never spill into the lip.
    p.setClipPath(surface);
    // Below 0.01 the picture would be invisible, so it is not drawn.
    if (v.fade > 0.01 && !m_picture.isNull()) {
        const double side = pxf(T ? 160 : 100);
        // The picture keeps its aspect ratio inside a square of 100 or 160 units at the right
        // margin and is centred in it.
        const QSizeF fitted = QSizeF(m_picture.size()).scaled(QSizeF(side, side), Qt::KeepAspectRatio);
        const QRectF square(box.right() - pxf(T ? 48 : 24) - side, pxf(v.pictureTop), side, side);
        p.setOpacity(v.fade);
        p.drawPixmap(QRectF(square.left() + (side - fitted.width()) / 2, square.top() + (side - fitted.height()) / 2,
                            fitted.width(), fitted.height()),
                     m_picture, QRectF(m_picture.rect()));
        p.setOpacity(1);
    }

    // The title: one line, shrunk to fit, sliding from the left to the centre.
    const QRectF titleSpace(box.left() + pxf(v.titleLeft), pxf(v.titleTop),
                            std::max(0.0, box.width() - pxf(v.titleLeft) - pxf(v.titleRight)), pxf(v.titleSize) * 1.3);
    QFont titleFont = AppFonts::font(theme().fontFamily, pxf(v.titleSize), 900);
    const QFontMetricsF fm(titleFont);
    const double natural = fm.horizontalAdvance(m_config.title);
    // The title is only ever shrunk, never enlarged: a 250 pixel title in 200 pixels of space gets
    // k 0.8.
    const double k = natural > titleSpace.width() && natural > 0 ? titleSpace.width() / natural : 1.0;
    const double drawnW = natural * k;
    // Alignment runs from the left edge (0) to the centre (1) of the title space.
    const double x = titleSpace.left() + (titleSpace.width() - drawnW) / 2 * v.titleAlign;
    p.save();
    p.translate(x, titleSpace.top());
    // Scaling after the translation shrinks the text about its top left corner, so x stays where
    // it was computed.
    p.scale(k, k);
    p.setFont(titleFont);
    p.setPen(Qt::black);
    // Drawing at the ascent puts the top of the glyphs at the top of the title space.
    p.drawText(QPointF(0, fm.ascent()), m_config.title);
    p.restore();

    if (v.fade > 0.01) {
        // The description starts 135 or 170 units below the top plus the inset, leaves
        // descriptionFree at the right for the picture, and may wrap down to the widget's bottom.
        const QRectF desc(box.left() + pxf(T ? 48 : 24), pxf((T ? 170 : 135) + m_config.topInset),
                          std::max(0.0, box.width() - pxf(T ? 48 : 24) - pxf(m_config.descriptionFree.of(T))), height());
        QColor grey = descriptionGrey;
        // Its alpha follows the same fade as the picture.
        grey.setAlphaF(v.fade);
        p.setPen(grey);
        p.setFont(AppFonts::font(theme().fontFamily, pxf(T ? 20 : 14), 400));
        p.drawText(desc, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_config.description);
    }
    // This closes the save made before the clip.
    p.restore();
}
