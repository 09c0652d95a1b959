/*
 * Shows each burst as a QLabel playing the explosion animation. Each one is kept in m_effects
 * under a unique key. burst schedules its removal by that key through the timer factory, and
 * setViewOrigin moves every live label when the view shifts.
 */
#include "app/features/games/raduza_dired/presentation/widgets/fire_effect_layer.h"

#include "app/core/config/app_assets.h"
#include "app/platform/timer_factory.h"

#include <QLabel>
#include <QMovie>

namespace {
const QString fireEffectAsset = QStringLiteral("assets/animated_gifs/explosion.gif");
} // namespace

FireEffectLayer::FireEffectLayer(std::shared_ptr<TimerFactory> timers, QWidget *parent)
    : ScaledWidget(parent), m_timers(std::move(timers))
{
    setObjectName(QStringLiteral("FireEffectLayer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FireEffectLayer::setViewOrigin(QPoint origin)
{
    m_origin = origin;
    for (const Effect &effect : m_effects)
        place(effect);
}

void FireEffectLayer::place(const Effect &effect)
{
    // The QPointer is null once the label is gone, and then there is nothing to move. The label is
    // centred on the point, shifted by the view origin in pixels.
    if (effect.view)
        effect.view->setGeometry(m_origin.x() + px(effect.point.x() - kEffectSize / 2),
                                 m_origin.y() + px(effect.point.y() - kEffectSize / 2), px(kEffectSize), px(kEffectSize));
}

void FireEffectLayer::burst(QPointF point)
{
    Effect effect;
    // Keys count up from 1 and are never reused, so a timer that fires after its effect is gone
    // finds no match and does nothing.
    effect.key = ++m_nextKey;
    effect.point = point;
    auto *label = new QLabel(this);
    // The movie is parented to the label, so deleting the label also frees the movie.
    auto *movie = new QMovie(AppAssets::resourcePath(fireEffectAsset), QByteArray(), label);
    movie->setScaledSize(QSize(px(kEffectSize), px(kEffectSize)));
    label->setMovie(movie);
    effect.view = label;
    place(effect);
    movie->start();
    label->show();
    m_effects.append(effect);
    const quint64 key = effect.key;
    m_timers->singleShot(std::chrono::milliseconds(kEffectMs), this, [this, key]() { remove(key); });
}

void FireEffectLayer::remove(quint64 key)
{
    for (int i = 0; i < m_effects.size(); ++i) {
        if (m_effects[i].key == key) {
            if (m_effects[i].view)
                m_effects[i].view->deleteLater();
            m_effects.removeAt(i);
            return;
        }
    }
}
