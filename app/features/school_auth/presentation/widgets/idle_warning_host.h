#pragma once

#include "app/features/school_auth/domain/models/lab_guard_state.h"
#include "app/features/school_auth/presentation/widgets/lab_notice_card.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class LabSessionGuard;
class Navigator;
class Route;

// Shows the idle guard's dialogs on the root navigator: the "Still there?" warning while the countdown
// runs, and the saving dialog while the idle sign-out runs. Always shows its child.
class IdleWarningHost : public QWidget {
    Q_OBJECT
public:
    static inline const QString stayLabel = QStringLiteral("Stay signed in");
    static inline const QString liveRegionLabel = QStringLiteral("Still there? You will be signed out in one minute.");

    IdleWarningHost(std::function<Navigator *()> rootNavigator, QWidget *child, std::shared_ptr<LabSessionGuard> guard,
                    QWidget *parent = nullptr);
    ~IdleWarningHost() override;

    static QString warningText(int secondsLeft);
    LabNoticeCard *warningCard() const { return m_warningCard; }
    bool isWarningOpen() const;
    bool isSavingOpen() const;

private:
    void apply(const LabGuardState &state);
    void closeRoute(QPointer<Route> &route);

    std::function<Navigator *()> m_rootNavigator;
    std::shared_ptr<LabSessionGuard> m_guard;
    QPointer<Route> m_warning;
    QPointer<Route> m_saving;
    QPointer<LabNoticeCard> m_warningCard;
};
