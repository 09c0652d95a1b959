/*
 * Draws a pill that shows online or offline: a dot painted directly and an AppText caption placed
 * after it, both coloured green or red by color(). setOnline updates text, colour and accessible
 * name together and asks for a new size, since the two words differ in width. Assistive tools see
 * one static text named by the word, with the caption hidden from them.
 */
#include "app/shared/widgets/game/online_status_indicator.h"

#include "app/shared/widgets/accessibility/kit_accessibility.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>

namespace {
const QColor green = QColor::fromRgba(0xFF10B981);
const QColor red = QColor::fromRgba(0xFFF44336);
} // namespace

OnlineStatusIndicator::OnlineStatusIndicator(bool online, QWidget *parent)
    : ScaledWidget(parent), m_online(online), m_label(new AppText(QString(), AppTextVariant::labelSmall, this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_label->setFontWeight(700);
    m_label->setMaxLines(1);
    // Read once, as the indicator: the word inside is its caption, not a second reading.
    KitAccessibility::setRole(this, QAccessible::StaticText);
    KitAccessibility::hide(m_label);
    // Going through setOnline gives the text, colour and name their first values.
    setOnline(online);
}

void OnlineStatusIndicator::setOnline(bool online)
{
    m_online = online;
    const QString text = online ? QStringLiteral("Online") : QStringLiteral("Offline");
    m_label->setText(text);
    m_label->setColor(color());
    setAccessibleName(text);
    updateGeometry();
    update();
}

QColor OnlineStatusIndicator::color() const { return m_online ? green : red; }

QSize OnlineStatusIndicator::sizeHint() const
{
    const QSize t = m_label->sizeHint();
    const double padH = pick(16, 10), padV = pick(8, 4), dot = pick(10, 6), gap = pick(8, 4);
    // Width is the label plus padding on both sides, the dot and the gap; height is the taller of
    // label and dot plus the vertical padding.
    return QSize(t.width() + px(2 * padH + dot + gap), qMax(t.height(), px(dot)) + px(2 * padV));
}

void OnlineStatusIndicator::scaleChanged()
{
    // Tablet windows fix the caption size at 16; otherwise the size is left unset.
    m_label->setFontSize(isTablet() ? std::optional<double>(16) : std::nullopt);
    ScaledWidget::scaleChanged();
}

void OnlineStatusIndicator::placeChildren()
{
    const QSize t = m_label->sizeHint();
    // The label starts after the left padding, dot and gap, matching sizeHint, so the right
    // padding remains after it.
    const int x = px(pick(16, 10) + pick(10, 6) + pick(8, 4));
    m_label->setGeometry(x, (height() - t.height()) / 2, t.width(), t.height());
}

void OnlineStatusIndicator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor tint = color();
    // The pill is the status colour at 10% opacity.
    tint.setAlphaF(0.1);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    // Capping the radius at half the height makes the ends fully round.
    const double r = qMin(pxf(20), height() / 2.0);
    p.drawRoundedRect(QRectF(rect()), r, r);
    const double d = pxf(pick(10, 6));
    p.setBrush(color());
    p.drawEllipse(QRectF(pxf(pick(16, 10)), (height() - d) / 2, d, d));
}
