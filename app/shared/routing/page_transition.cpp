#include "app/shared/routing/page_transition.h"

#include "app/shared/widgets/navigation/navigator.h"
#include "app/core/theme/app_curves.h"

#include <QPainter>

PageTransition::PageTransition(Navigator *navigator, Direction direction, QWidget *outgoingPage, QImage outgoing,
                               QWidget *incomingPage, std::chrono::milliseconds duration)
    : QWidget(navigator), m_direction(direction), m_outgoingPage(outgoingPage), m_incomingPage(incomingPage),
      m_outgoing(std::move(outgoing)), m_animation(new QVariantAnimation(this))
{
    // Kept above the routes like the modal layers; input goes to the pages below.
    setProperty("vzOverlay", true);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(navigator->rect());
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(static_cast<int>(duration.count()));
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this] {
        emit progressChanged(progress());
        update();
    });
    connect(m_animation, &QVariantAnimation::finished, this, &QObject::deleteLater);
    raise();
    show();
    m_animation->start();
}

double PageTransition::progress() const
{
    const int duration = m_animation->duration();
    return duration <= 0 ? 1.0 : std::clamp(double(m_animation->currentTime()) / duration, 0.0, 1.0);
}

double PageTransition::fadingOpacity() const
{
    const double eased = AppCurves::easeInOut().valueForProgress(m_direction == Direction::forward ? progress() : 1 - progress());
    return std::clamp(eased, 0.0, 1.0);
}

double PageTransition::goneOpacity() const
{
    // Over an opaque live page, the picture at 1 - a shows the live page as if it were drawn at a over the picture.
    return m_direction == Direction::forward ? 1 - fadingOpacity() : fadingOpacity();
}

void PageTransition::paintEvent(QPaintEvent *)
{
    const double opacity = goneOpacity();
    if (opacity <= 0)
        return;
    QPainter p(this);
    p.setOpacity(opacity);
    if (!m_outgoing.isNull())
        p.drawImage(rect(), m_outgoing);
    else
        p.fillRect(rect(), palette().window());
}

void PageTransition::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize mid-fade: the live page is right; the picture of the page going away is stretched to the new size.
    update();
}
