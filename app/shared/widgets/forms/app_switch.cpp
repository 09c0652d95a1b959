/*
 * Paints a rounded track whose colour blends from the off colour to the on colour as the knob
 * slides across, all driven by one animated 0–1 position. The constructor and setValue keep the
 * accessible checked state in step with the value. setOnChanged enables the switch only when a
 * callback is given, and a tap only reports the flipped value.
 */
#include "app/shared/widgets/forms/app_switch.h"

#include "app/core/theme/app_curves.h"
#include "app/core/theme/app_motion.h"
#include "app/shared/widgets/accessibility/kit_accessibility.h"
#include "app/shared/widgets/painting/box_shadow.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {
// Blends each RGBA channel linearly: t = 0 gives a, t = 1 gives b, and 0.5 gives the midpoint of
// each channel.
QColor lerp(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}
} // namespace

AppSwitch::AppSwitch(bool value, std::function<void(bool)> onChanged, QWidget *parent, AppSwitchTheme look)
    : PressableWidget(parent), m_value(value), m_look(look), m_position(value ? 1 : 0), m_anim(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_anim->setEasingCurve(AppCurves::easeInOut());
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_position = v.toDouble();
        update();
    });
    KitAccessibility::setRole(this, QAccessible::CheckBox);
    KitAccessibility::setChecked(this, value);
    setOnChanged(std::move(onChanged));
}

void AppSwitch::setOnChanged(std::function<void(bool)> onChanged)
{
    m_onChanged = std::move(onChanged);
    // Without a callback the switch is disabled and its tap handler is cleared.
    setEnabled(static_cast<bool>(m_onChanged));
    if (m_onChanged)
        setOnTap([this] {
            auto report = m_onChanged; // the owner may rebuild this switch from the callback
            report(!m_value);
        });
    else
        setOnTap(nullptr);
}

void AppSwitch::setValue(bool value)
{
    // Setting the current value again starts no animation.
    if (value == m_value)
        return;
    m_value = value;
    KitAccessibility::setChecked(this, value);
    m_anim->stop();
    // Starting from the current position lets a reversal in the middle of a slide carry on from
    // where the knob is, with no jump to an end.
    m_anim->setStartValue(m_position);
    m_anim->setEndValue(value ? 1.0 : 0.0);
    m_anim->setDuration(AppMotion::effective(m_look.durationMs));
    m_anim->start();
}

QColor AppSwitch::trackColor() const { return lerp(m_look.trackOff, m_look.trackOn, m_position); }

QSize AppSwitch::sizeHint() const { return QSize(px(m_look.width), px(m_look.height)); }

void AppSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0, 0, pxf(m_look.width), pxf(m_look.height));
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, pxf(m_look.radius), pxf(m_look.radius));
    p.fillPath(trackPath, trackColor());
    const double d = pxf(m_look.knobDiameter);
    const double inset = pxf(m_look.inset);
    // The knob travels the track width minus both insets and its diameter; for example, a 52-wide
    // track with a 4 inset and a 24 knob gives x from 4 to 24.
    const double x = inset + (track.width() - 2 * inset - d) * m_position;
    QPainterPath knob;
    knob.addEllipse(QRectF(x, inset, d, d));
    BoxShadow{m_look.knobShadow, QPointF(0, pxf(m_look.shadowOffsetY)), pxf(m_look.shadowBlur)}.paint(p, knob);
    p.fillPath(knob, m_look.knob);
    paintFocusRing(p, trackPath);
}
