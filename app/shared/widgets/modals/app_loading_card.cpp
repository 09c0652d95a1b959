#include "app/shared/widgets/modals/app_loading_card.h"

#include "app/core/theme/app_colors.h"
#include "app/shared/widgets/painting/box_shadow.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

DoubleBounceSpinner::DoubleBounceSpinner(double size, QColor color, QWidget *parent)
    : ScaledWidget(parent), m_size(size), m_color(color), m_anim(new QVariantAnimation(this))
{
    m_anim->setDuration(2000);
    m_anim->setStartValue(0.0);
    m_anim->setEndValue(1.0);
    m_anim->setLoopCount(-1);
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void DoubleBounceSpinner::showEvent(QShowEvent *event)
{
    ScaledWidget::showEvent(event);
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
        const double k = phase < 0.5 ? phase * 2 : 2 - phase * 2;
        QColor col = m_color;
        col.setAlphaF(0.6f);
        p.setBrush(col);
        p.drawEllipse(c, r * k, r * k);
    }
}

AppLoadingCard::AppLoadingCard(const QString &message, QWidget *parent)
    : ScaledWidget(parent), m_spinner(new DoubleBounceSpinner(50, AppColors::blue(), this)),
      m_message(new AppText(message, AppTextVariant::bodyLarge, this))
{
    m_message->setFontSize(16);
    m_message->setFontWeight(400);
    m_message->setColor(AppColors::black87());
    m_message->setTextAlign(Qt::AlignHCenter);
}

QString AppLoadingCard::message() const { return m_message->text(); }

QSize AppLoadingCard::sizeHint() const
{
    const int w = px(240);
    return QSize(w, heightForWidth(w));
}

int AppLoadingCard::heightForWidth(int width) const
{
    const int inner = qMin(width, px(240)) - 2 * px(32);
    return 2 * px(32) + px(50) + px(24) + m_message->heightForWidth(inner);
}

QRect AppLoadingCard::cardRect() const
{
    const int w = qMin(width(), px(240));
    const int h = qMin(height(), heightForWidth(w));
    return QRect((width() - w) / 2, (height() - h) / 2, w, h);
}

void AppLoadingCard::relayout()
{
    const QRect card = cardRect();
    const int pad = px(32);
    m_spinner->setGeometry(card.center().x() - px(25), card.top() + pad, px(50), px(50));
    const int textTop = card.top() + pad + px(50) + px(24);
    m_message->setGeometry(card.left() + pad, textTop, card.width() - 2 * pad, card.bottom() - pad - textTop + 1);
}

void AppLoadingCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(cardRect()), pxf(20), pxf(20));
    BoxShadow{AppColors::withOpacity(AppColors::black(), 0.1), QPointF(0, pxf(4)), pxf(20)}.paint(p, shape);
    p.fillPath(shape, AppColors::white());
}

void AppLoadingCard::resizeEvent(QResizeEvent *event)
{
    ScaledWidget::resizeEvent(event);
    relayout();
}

void AppLoadingCard::scaleChanged()
{
    ScaledWidget::scaleChanged();
    relayout();
}
