#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_page_fade.h"

#include "app/core/theme/app_curves.h"
#include "app/core/theme/app_motion.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVariantAnimation>

namespace {
QEasingCurve quizPageFadeEaseInCubic() { return AppCurves::cubic(0.55, 0.055, 0.675, 0.19); }
} // namespace

QuizPageFade::QuizPageFade(QWidget *parent) : ScaledWidget(parent), m_anim(new QVariantAnimation(this))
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
}

void QuizPageFade::setPage(const QString &key, QWidget *page)
{
    m_anim->stop();
    const bool fade = m_page && isVisible() && !size().isEmpty();
    m_old = fade ? m_page->grab() : QPixmap();
    if (m_page) {
        m_page->hide();
        m_page->deleteLater();
    }
    m_key = key;
    m_page = page;
    m_effect = nullptr;
    if (page) {
        page->setParent(this);
        m_effect = new QGraphicsOpacityEffect(page);
        page->setGraphicsEffect(m_effect);
        page->show();
    }
    const int ms = AppMotion::effective(durationMs);
    m_t = (!fade || ms == 0) ? 1 : 0;
    apply();
    if (m_t < 1) {
        m_anim->setDuration(ms);
        m_anim->start();
    }
}

void QuizPageFade::apply()
{
    if (m_t >= 1)
        m_old = QPixmap();
    if (m_page) {
        const double in = AppCurves::easeOutCubic().valueForProgress(m_t);
        m_page->setGeometry(0, qRound((1 - in) * 0.04 * height()), width(), height());
        if (m_effect) {
            m_effect->setOpacity(in);
            m_effect->setEnabled(m_t < 1);
        }
    }
    update();
}

void QuizPageFade::paintEvent(QPaintEvent *)
{
    if (m_old.isNull())
        return;
    QPainter p(this);
    p.setOpacity(1 - quizPageFadeEaseInCubic().valueForProgress(m_t));
    p.drawPixmap(QPointF(0, 0), m_old);
}

void QuizPageFade::resizeEvent(QResizeEvent *event)
{
    ScaledWidget::resizeEvent(event);
    apply();
}
