/*
 * Draws the blocking progress card: a centred card no wider than the theme's maximum, with a
 * pulsing two-circle spinner above a wrapped message. Every size comes from the theme's
 * loading-card look in design units and is scaled with px where used, so measuring, placing and
 * painting all work from the same card rectangle. The spinner animates only while shown.
 */
#include "app/shared/widgets/modals/app_loading_card.h"

#include "app/core/theme/app_motion.h"
#include "app/shared/widgets/painting/box_shadow.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

DoubleBounceSpinner::DoubleBounceSpinner(double size, QColor color, QWidget *parent)
    : ScaledWidget(parent), m_size(size), m_color(color), m_anim(new QVariantAnimation(this))
{
    m_anim->setStartValue(0.0);
    m_anim->setEndValue(1.0);
    // A loop count of -1 repeats without end; each cycle runs the value from 0 to 1 and every
    // change repaints.
    m_anim->setLoopCount(-1);
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void DoubleBounceSpinner::showEvent(QShowEvent *event)
{
    ScaledWidget::showEvent(event);
    // With animations instant the spinner stands still, so pictures of it are the same every time.
    m_anim->setDuration(theme().motion.bounceCycle);
    if (!AppMotion::animationsInstant())
        m_anim->start();
}

void DoubleBounceSpinner::hideEvent(QHideEvent *event)
{
    ScaledWidget::hideEvent(event);
    m_anim->stop();
}

void DoubleBounceSpinner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double t = m_anim->currentValue().toDouble();
    const QPointF c = QRectF(rect()).center();
    const double r = std::min(width(), height()) / 2.0;
    // Each circle grows for half the cycle and shrinks for the other half; the second runs half a cycle behind.
    for (int i = 0; i < 2; ++i) {
        const double phase = std::fmod(t + i * 0.5, 1.0);
        // k rises from 0 to 1 over the first half of the phase and falls back; e.g. t = 0.3 gives
        // k 0.6 for the first circle and phase 0.8, k 0.4 for the second.
        const double k = phase < 0.5 ? phase * 2 : 2 - phase * 2;
        QColor col = m_color;
        // Both circles share the theme's opacity, so where they overlap the colour is denser.
        col.setAlphaF(theme().components.loadingCard.spinnerOpacity);
        p.setBrush(col);
        p.drawEllipse(c, r * k, r * k);
    }
}

AppLoadingCard::AppLoadingCard(const QString &message, QWidget *parent)
    : ScaledWidget(parent), m_spinner(new DoubleBounceSpinner(look().spinnerSize, look().spinner, this)),
      m_message(new AppText(message, AppTextVariant::bodyLarge, this))
{
    m_message->setFontSize(look().messageStyle.fontSize);
    m_message->setFontWeight(look().messageStyle.fontWeight);
    m_message->setColor(look().message);
    m_message->setTextAlign(Qt::AlignHCenter);
}

const AppComponentThemes::LoadingCard &AppLoadingCard::look() const { return theme().components.loadingCard; }

QString AppLoadingCard::message() const { return m_message->text(); }

QSize AppLoadingCard::sizeHint() const
{
    const int w = px(look().maxWidth);
    return QSize(w, heightForWidth(w));
}

int AppLoadingCard::heightForWidth(int width) const
{
    const auto &look = this->look();
    // The message wraps within the card width less padding on both sides; a widget wider than
    // maxWidth still measures the card at maxWidth.
    const int inner = qMin(width, px(look.maxWidth)) - 2 * px(look.padding);
    return 2 * px(look.padding) + px(look.spinnerSize) + px(look.messageGap) + m_message->heightForWidth(inner);
}

QRect AppLoadingCard::cardRect() const
{
    const int w = qMin(width(), px(look().maxWidth));
    // The card is centred in the widget and never taller than the widget, even when its content
    // would need more.
    const int h = qMin(height(), heightForWidth(w));
    return QRect((width() - w) / 2, (height() - h) / 2, w, h);
}

void AppLoadingCard::placeChildren()
{
    const auto &look = this->look();
    const QRect card = cardRect();
    const int pad = px(look.padding);
    const int spinner = px(look.spinnerSize);
    m_spinner->setGeometry(card.center().x() - px(look.spinnerSize / 2), card.top() + pad, spinner, spinner);
    const int textTop = card.top() + pad + spinner + px(look.messageGap);
    // The message takes the space below the spinner down to the bottom padding; the +1 is there
    // because QRect::bottom is one less than top plus height.
    m_message->setGeometry(card.left() + pad, textTop, card.width() - 2 * pad, card.bottom() - pad - textTop + 1);
}

void AppLoadingCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const auto &look = this->look();
    shape.addRoundedRect(QRectF(cardRect()), pxf(look.radius), pxf(look.radius));
    // The shadow goes down first so the card face covers its inner part.
    BoxShadow{look.shadow, QPointF(0, pxf(look.shadowOffsetY)), pxf(look.shadowBlur)}.paint(p, shape);
    p.fillPath(shape, look.card);
}

