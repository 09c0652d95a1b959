/*
 * Draws a tab as a rounded face; a selected tab sits on a coloured ledge. Four values are
 * animated: ledge depth, face offset, icon inset and label visibility. Each value has its own
 * QVariantAnimation that writes the value and repaints; for inset and label it also asks for
 * relayout, because sizeHint reads them. retarget derives the targets from the selected, pressed
 * and hovered flags and restarts an animation only when its target moves; select, pressedChanged
 * and hoveredChanged all go through it. The floating kind is a pill whose label is clipped to the
 * width the animation opens. The side kind is a fixed-width card with a centred label under the
 * icon.
 */
#include "app/shared/widgets/navigation/navbar_tab.h"

#include "app/core/theme/app_curves.h"
#include "app/core/theme/app_fonts.h"
#include "app/core/theme/app_motion.h"
#include "app/core/theme/app_theme.h"
#include "app/shared/widgets/clippers/smooth_rect.h"
#include "app/shared/widgets/painting/box_shadow.h"
#include "app/shared/widgets/typography/app_icon.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>

namespace {
const QColor ledgeColor = QColor::fromRgba(0xFF2C5E9E);
const QColor sideFace = QColor::fromRgba(0xFFF8FAFC);
const QColor sideBorder = QColor::fromRgba(0xFFE2E8F0);
const QColor sideGrey = QColor::fromRgba(0xFF757575);
const QColor darkLabel = QColor::fromRgba(0xFF1B2138);

// Each tick writes through the raw pointer, so the value must outlive the animation; the
// connection uses target as its context, so it ends when target is destroyed.
QVariantAnimation *makeAnim(QObject *owner, double *value, QWidget *target, bool relayout)
{
    auto *a = new QVariantAnimation(owner);
    QObject::connect(a, &QVariantAnimation::valueChanged, target, [value, target, relayout](const QVariant &v) {
        *value = v.toDouble();
        if (relayout)
            target->updateGeometry();
        target->update();
    });
    return a;
}

void animateTo(QVariantAnimation *a, double current, double target, int ms, const QEasingCurve &curve)
{
    // Skips when the animation is already heading for this target, or when it is idle and already
    // there. Otherwise it restarts from the current value, so an interrupted move carries on
    // without a jump.
    if (a->state() == QAbstractAnimation::Running && a->endValue().toDouble() == target)
        return;
    if (a->state() != QAbstractAnimation::Running && current == target)
        return;
    a->stop();
    a->setDuration(AppMotion::effective(ms));
    a->setEasingCurve(curve);
    a->setStartValue(current);
    a->setEndValue(target);
    a->start();
}
} // namespace

NavbarTab::NavbarTab(Kind kind, const QString &icon, const QString &label, bool selected, QColor highlight, QWidget *parent)
    : PressableWidget(parent), m_kind(kind), m_icon(icon), m_label(label), m_highlight(highlight)
{
    // Selection is set first because the target functions read isSelected.
    setSelected(selected);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // At construction the values start at their targets without animating; the offset is 0 because
    // nothing is pressed or hovered yet. Side labels are always shown; floating labels only when
    // selected.
    m_ledge = targetLedge();
    m_offset = 0;
    m_inset = targetInset();
    m_labelT = m_kind == Kind::side || selected ? 1 : 0;
    // Only inset and label relayout, since they change sizeHint; ledge and offset only move
    // drawing within the same size.
    m_ledgeAnim = makeAnim(this, &m_ledge, this, false);
    m_offsetAnim = makeAnim(this, &m_offset, this, false);
    m_insetAnim = makeAnim(this, &m_inset, this, true);
    m_labelAnim = makeAnim(this, &m_labelT, this, true);
    setAccessibleName(label);
}

QList<QVariantAnimation *> NavbarTab::animations() const { return {m_ledgeAnim, m_offsetAnim, m_insetAnim, m_labelAnim}; }

void NavbarTab::select(bool selected)
{
    if (selected == isSelected())
        return;
    setSelected(selected);
    retarget();
    // The size depends on selection: floating padding and the side label weight both change.
    updateGeometry();
    update();
}

double NavbarTab::targetLedge() const { return isSelected() ? ledgeDepth : 0; }

double NavbarTab::targetOffset() const
{
    // When pressed, a selected tab's face moves down by 2.8 onto its ledge; an unselected tab's
    // target is 0, so it does not move.
    if (isPressed())
        return targetLedge(); // the selected tab sinks onto its ledge; an unselected one has none
    // The offset is negative, so the face rises; faceRect leaves hoverRise free at the top for
    // this.
    if (m_kind == Kind::side && isHovered() && !isSelected())
        return -hoverRise;
    return 0;
}

double NavbarTab::targetInset() const { return m_kind == Kind::floating ? (isSelected() ? 8 : 4) : 0; }

void NavbarTab::retarget()
{
    const bool floating = m_kind == Kind::floating;
    // Floating tabs move over 350 ms on an overshooting curve, side tabs over 200 ms on a cubic
    // curve. Side tabs never animate inset or label, which keep their constructor values.
    const int ms = floating ? 350 : 200;
    const QEasingCurve curve = floating ? AppCurves::easeOutBack() : AppCurves::easeOutCubic();
    animateTo(m_ledgeAnim, m_ledge, targetLedge(), ms, curve);
    animateTo(m_offsetAnim, m_offset, targetOffset(), ms, curve);
    if (floating) {
        animateTo(m_insetAnim, m_inset, targetInset(), ms, curve);
        animateTo(m_labelAnim, m_labelT, isSelected() ? 1 : 0, 400, AppCurves::easeOutBack());
    }
}

void NavbarTab::pressedChanged() { retarget(); }
void NavbarTab::hoveredChanged() { retarget(); }

void NavbarTab::scaleChanged()
{
    PressableWidget::scaleChanged();
    updateGeometry();
}

QColor NavbarTab::faceColor() const
{
    if (isSelected())
        return m_highlight;
    return m_kind == Kind::floating ? theme().colorScheme.surface : sideFace;
}

QColor NavbarTab::borderColor() const
{
    if (isSelected())
        return ledgeColor;
    if (m_kind == Kind::side)
        return sideBorder;
    const QColor ov = theme().colorScheme.outlineVariant;
    // Falls back to onBackground when the theme leaves outlineVariant invalid.
    return ov.isValid() ? ov : theme().colorScheme.onBackground;
}

double NavbarTab::borderWidth() const { return isSelected() ? 1.5 : 1.0; }

QFont NavbarTab::labelFont() const
{
    if (m_kind == Kind::floating)
        return AppFonts::font(theme().fontFamily, pxf(15), 700, pxf(0.15));
    return AppFonts::font(theme().fontFamily, pxf(13), isSelected() ? 700 : 600, pxf(0.15));
}

QColor NavbarTab::labelColor() const
{
    if (m_kind == Kind::side)
        return isSelected() ? darkLabel : sideGrey;
    const QColor c = theme().textStyle(AppTextVariant::bodyLarge).color;
    return c.isValid() ? c : darkLabel;
}

QSize NavbarTab::sizeHint() const
{
    const QFontMetricsF fm(labelFont());
    if (m_kind == Kind::floating) {
        const double pad = isSelected() ? 14 : 12;
        // Example at scale 1: an unselected floating tab is 24 + 8 + 24 = 56 wide and 51 tall.
        // Selected, with a 60-wide label fully shown, it is 28 + 16 + 24 + 70 = 138 wide and 55
        // tall. When hiding, the overshooting curve drives m_labelT below 0; qMax stops the label
        // term from going negative.
        const double label = m_labelT * (pxf(4) + fm.horizontalAdvance(m_label) + pxf(6));
        const double w = 2 * pxf(pad) + 2 * pxf(m_inset) + pxf(24) + qMax(0.0, label);
        return QSize(qCeil(w), qCeil(2 * pxf(pad) + pxf(24) + pxf(ledgeDepth)));
    }
    // Side height is 12 above, a 32 icon, an 8 gap, one text line and 12 below, plus room for the
    // hover rise above and the ledge below.
    const double h = pxf(12) + pxf(32) + pxf(8) + fm.height() + pxf(12);
    return QSize(px(96), qCeil(h + pxf(hoverRise) + pxf(ledgeDepth)));
}

QRectF NavbarTab::faceRect(double offset) const
{
    // The side face starts hoverRise down, so rising by hoverRise stays inside the widget;
    // ledgeDepth is kept free at the bottom for the ledge.
    const double top = m_kind == Kind::side ? pxf(hoverRise) : 0;
    const double h = height() - top - pxf(ledgeDepth);
    return QRectF(0, top + pxf(offset), width(), qMax(0.0, h));
}

void NavbarTab::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool floating = m_kind == Kind::floating;
    const double radius = floating ? 100 : 20;
    const double bw = pxf(borderWidth());
    const auto shapeAt = [&](QRectF r) {
        // The shape is inset by half the border so the stroke stays inside the face. The radius is
        // capped at half the shorter side, so the floating radius of 100 gives fully round ends.
        r.adjust(bw / 2, bw / 2, -bw / 2, -bw / 2);
        const double rr = qMin(pxf(radius), qMin(r.width(), r.height()) / 2);
        return SmoothRect::path(r, CornerRadii::all(rr), 1.0);
    };
    // The ledge: the tab's own shape moved L down.
    if (m_ledge > 0 && isSelected())
        p.fillPath(shapeAt(faceRect(0).translated(0, pxf(m_ledge))), ledgeColor);
    // The ledge above is drawn at offset 0, so it stays put while the face moves by m_offset.
    const QRectF face = faceRect(m_offset);
    const QPainterPath facePath = shapeAt(face);
    if (!isSelected()) {
        // Unselected faces get a dark shadow down-right and a white one up-left.
        BoxShadow{QColor::fromRgba(0x0F000000), QPointF(pxf(3), pxf(3)), pxf(5)}.paint(p, facePath);
        BoxShadow{QColor(Qt::white), QPointF(-pxf(3), -pxf(3)), pxf(5)}.paint(p, facePath);
    }
    p.setPen(QPen(borderColor(), bw));
    p.setBrush(faceColor());
    p.drawPath(facePath);

    const QFont font = labelFont();
    const QFontMetricsF fm(font);
    if (floating) {
        const double pad = pxf(isSelected() ? 14 : 12);
        const double iconX = face.left() + pad + pxf(m_inset);
        const QRectF iconBox(iconX, face.top() + pad, pxf(24), pxf(24));
        AppIcon::paint(p, iconBox, m_icon, pxf(24), theme().iconColor);
        // While the label factor is near zero the label is not drawn. Text is laid out at its full
        // advance and clipped at the face's padding, so it is cut off rather than wrapped while
        // the width animates.
        if (m_labelT > 0.01) {
            const double x = iconBox.right() + pxf(m_inset) + pxf(4);
            const double room = face.right() - pad - x;
            p.save();
            p.setClipRect(QRectF(x, face.top(), qMax(0.0, room), face.height()));
            p.setFont(font);
            p.setPen(labelColor());
            p.drawText(QRectF(x, face.top(), fm.horizontalAdvance(m_label) + 2, face.height()), Qt::AlignLeft | Qt::AlignVCenter, m_label);
            p.restore();
        }
    } else {
        const QRectF iconBox(face.left(), face.top() + pxf(12), face.width(), pxf(32));
        AppIcon::paint(p, iconBox, m_icon, pxf(32), isSelected() ? QColor(Qt::black) : sideGrey);
        p.setFont(font);
        p.setPen(labelColor());
        // The label is inset 8 on each side and sits 8 below the icon box.
        p.drawText(QRectF(face.left() + pxf(8), iconBox.bottom() + pxf(8), face.width() - pxf(16), fm.height()),
                   Qt::AlignHCenter | Qt::AlignTop, m_label);
    }
    // The focus ring follows the face path, including its current offset.
    paintFocusRing(p, facePath);
}
