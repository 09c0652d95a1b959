#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QList>
#include <QPointer>

#include <memory>

class QLabel;
class TimerFactory;

// Explosions where blocks burst: each point the game reports gets the animated burst, 120 across and centred
// on it, for 800 ms. Points are in the game view's design units; the layer covers the screen and places
// each burst over the view it is told about.
class FireEffectLayer : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr int kEffectMs = 800;
    static constexpr double kEffectSize = 120;

    FireEffectLayer(std::shared_ptr<TimerFactory> timers, QWidget *parent = nullptr);

    // Where the game view lies within this layer (pixels).
    void setViewOrigin(QPoint origin);
    void burst(QPointF point);
    int count() const { return static_cast<int>(m_effects.size()); }

private:
    struct Effect {
        quint64 key = 0;
        QPointF point;
        QPointer<QLabel> view;
    };
    void remove(quint64 key);
    void place(const Effect &effect);

    std::shared_ptr<TimerFactory> m_timers;
    QPoint m_origin;
    QList<Effect> m_effects;
    quint64 m_nextKey = 0;
};
