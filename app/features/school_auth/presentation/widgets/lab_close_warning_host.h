#pragma once

#include "app/core/utils/subscription.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class LabWindowCloseGuard;
class Navigator;
class Route;

// Warns that unsaved progress will be lost when the close guard left something unsaved, then closes the
// window once the pupil pressed "Close the app". Always shows its child.
class LabCloseWarningHost : public QWidget {
    Q_OBJECT
public:
    static inline const QString message = QStringLiteral("Some progress isn't saved yet. It will be lost when the app closes.");
    static inline const QString buttonLabel = QStringLiteral("Close the app");

    LabCloseWarningHost(std::function<Navigator *()> rootNavigator, QWidget *child, std::shared_ptr<LabWindowCloseGuard> guard,
                        QWidget *parent = nullptr);
    bool isWarningOpen() const;

private:
    void warn();

    std::function<Navigator *()> m_rootNavigator;
    std::shared_ptr<LabWindowCloseGuard> m_guard;
    QPointer<Route> m_warning;
    Subscription m_warnings;
};
