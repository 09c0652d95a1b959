#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_cross_fade.h"

#include "app/core/theme/app_curves.h"
#include "app/core/theme/app_motion.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVariantAnimation>

QuizCrossFade::QuizCrossFade(QWidget *child, QWidget *parent) : ScaledWidget(parent), m_anim(new QVariantAnimation(this))
{
    m_anim->setStartValue(0.0);
    m_anim->setEndValue(1.0);
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_t = v.toDouble();
        apply();
    });
    connect(m_anim, &QVariantAnimation::finished, this, [this] {
        m_t = 1;
        apply();
    });
    if (child)
        setChild(child);
}

void QuizCrossFade::setChild(QWidget *child)
{
    m_anim->stop();
    const bool fade = m_child && m_child->isVisible() && !m_child->size().isEmpty() && isVisible();
    if (fade)
        m_old = m_child->grab();
    else
        m_old = QPixmap();
    if (m_child) {
        m_child->setGraphicsEffect(nullptr);
        m_child->hide();
        m_child->deleteLater();
    }
    m_child = child;
    m_effect = nullptr;
    if (child) {
        child->setParent(this);
        child->setGeometry(rect());
        m_effect = new QGraphicsOpacityEffect(child);
        child->setGraphicsEffect(m_effect);
        child->show();
    }
    updateGeometry();
    const int ms = AppMotion::effective(durationMs);
    if (!fade || ms == 0) {
        m_t = 1;
        apply();
        return;
    }
    m_t = 0;
    apply();
    m_anim->setDuration(ms);
    m_anim->start();
}

void QuizCrossFade::apply()
{
    if (m_t >= 1)
        m_old = QPixmap();
    if (m_effect) {
        m_effect->setOpacity(AppCurves::easeOut().valueForProgress(m_t));
        m_effect->setEnabled(m_t < 1);
    }
    update();
}

QSize QuizCrossFade::sizeHint() const { return m_child ? m_child->sizeHint() : QSize(); }
QSize QuizCrossFade::minimumSizeHint() const { return m_child ? m_child->minimumSizeHint() : QSize(); }
bool QuizCrossFade::hasHeightForWidth() const { return m_child && m_child->hasHeightForWidth(); }
int QuizCrossFade::heightForWidth(int width) const { return m_child ? m_child->heightForWidth(width) : 0; }

void QuizCrossFade::paintEvent(QPaintEvent *)
{
    if (m_old.isNull())
        return;
    QPainter p(this);
    p.setOpacity(1.0 - AppCurves::easeIn().valueForProgress(m_t));
    const QSizeF s = m_old.deviceIndependentSize();
    p.drawPixmap(QPointF((width() - s.width()) / 2, (height() - s.height()) / 2), m_old);
}

void QuizCrossFade::resizeEvent(QResizeEvent *event)
{
    ScaledWidget::resizeEvent(event);
    if (m_child)
        m_child->setGeometry(rect());
}
