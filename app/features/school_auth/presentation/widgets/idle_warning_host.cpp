/*
 * Reflects the idle guard's state as dialogs on the root navigator. Every stateChanged re-applies
 * the whole state. A signing-out state swaps the warning for the saving dialog. A countdown opens
 * the warning once and then only updates its text. No countdown closes both. Both dialogs are
 * tracked through QPointer routes, so a dialog closed elsewhere reads as not open.
 */
#include "app/features/school_auth/presentation/widgets/idle_warning_host.h"

#include "app/features/school_auth/presentation/controllers/lab_session_guard.h"
#include "app/features/school_auth/presentation/widgets/child_filling_layout.h"
#include "app/features/school_auth/presentation/widgets/lab_notice_card.h"
#include "app/shared/widgets/modals/owned_dialog.h"
#include "app/shared/widgets/modals/saving_progress_dialog.h"
#include "app/shared/widgets/typography/app_text.h"

IdleWarningHost::IdleWarningHost(std::function<Navigator *()> rootNavigator, QWidget *child,
                                 std::shared_ptr<LabSessionGuard> guard, QWidget *parent)
    : QWidget(parent), m_rootNavigator(std::move(rootNavigator)), m_guard(std::move(guard))
{
    fillWithChild(this, child);
    // The connection is bound to this widget, so state changes stop reaching apply() once the host
    // is deleted.
    connect(m_guard.get(), &NotifierBase::stateChanged, this, [this]() { apply(m_guard->state()); });
}

IdleWarningHost::~IdleWarningHost()
{
    // Neither dialog is left on the navigator after the host that owns it is gone.
    closeRoute(m_warning);
    closeRoute(m_saving);
}

QString IdleWarningHost::warningText(int secondsLeft)
{
    return QStringLiteral("Still there? Signing out in %1 seconds").arg(secondsLeft);
}

bool IdleWarningHost::isWarningOpen() const { return m_warning && m_warning->isActive(); }

bool IdleWarningHost::isSavingOpen() const { return m_saving && m_saving->isActive(); }

void IdleWarningHost::closeRoute(QPointer<Route> &route)
{
    if (route && m_rootNavigator)
        OwnedDialog::closeRoute(m_rootNavigator(), route);
    // Cleared even without a navigator, so the open checks never see a stale route.
    route = nullptr;
}

void IdleWarningHost::apply(const LabGuardState &state)
{
    Navigator *navigator = m_rootNavigator ? m_rootNavigator() : nullptr;
    // Without a navigator nothing changes; the next state change tries again.
    if (!navigator)
        return;
    if (state.signingOut) {
        closeRoute(m_warning);
        // Repeated signing-out states keep the one saving dialog instead of stacking new ones.
        if (!isSavingOpen())
            m_saving = OwnedDialog::pushDialog(navigator, [](QWidget *) { return new SavingProgressDialog; });
        return;
    }
    closeRoute(m_saving);
    if (!state.warningSecondsLeft) {
        closeRoute(m_warning);
        return;
    }
    const QString text = warningText(*state.warningSecondsLeft);
    // Each countdown tick only rewrites the open card's message, so focus and the dialog stay put.
    if (isWarningOpen()) {
        if (m_warningCard)
            m_warningCard->setMessage(text);
        return;
    }
    std::weak_ptr<LabSessionGuard> weakGuard = m_guard;
    // Both are weak, so the stay callback does nothing for a host or guard that no longer exists.
    QPointer<IdleWarningHost> self(this);
    // The button, Escape and a refused back request all answer the warning the same way.
    auto stay = [self, weakGuard]() {
        if (self)
            self->closeRoute(self->m_warning);
        if (auto guard = weakGuard.lock())
            guard->stay();
    };
    m_warning = OwnedDialog::pushDialog(navigator, [&](QWidget *) {
        auto *card = new LabNoticeCard(text, stayLabel, stay);
        card->setObjectName(QStringLiteral("idleWarningDialog"));
        // Screen readers hear one calm sentence instead of every second of the countdown.
        card->messageText()->setAccessibleName(liveRegionLabel);
        m_warningCard = card;
        return card;
    });
    if (m_warning)
        m_warning->setOnPopAttempt([stay]() {
            stay();
            // Returning false keeps the navigator from popping the route itself; stay() has
            // already closed it.
            return false;
        });
}
