#pragma once

#include "app/core/providers/provider_container.h"

#include <QObject>

#include <memory>

// Whether the splash animation has completed once in this run; set by the splash, never reset.
class SplashAnimationFlag : public QObject {
    Q_OBJECT
public:
    bool value() const { return m_value; }
    void set(bool value)
    {
        if (value == m_value)
            return;
        m_value = value;
        emit changed();
    }
signals:
    void changed();

private:
    bool m_value = false;
};

extern const Provider<std::shared_ptr<SplashAnimationFlag>> splashAnimationCompleteProvider;
