/*
 * Opens the "progress will be lost" dialog each time the close guard emits an effect, unless one
 * is already open. The window itself is closed by the guard's closeNow(), which runs whenever the
 * dialog's route closes. The subscription lives in m_warnings, so it ends with the host.
 */
#include "app/features/school_auth/presentation/widgets/lab_close_warning_host.h"

#include "app/features/school_auth/presentation/controllers/lab_window_close_guard.h"
#include "app/features/school_auth/presentation/widgets/child_filling_layout.h"
#include "app/features/school_auth/presentation/widgets/lab_notice_card.h"
#include "app/shared/widgets/modals/owned_dialog.h"

LabCloseWarningHost::LabCloseWarningHost(std::function<Navigator *()> rootNavigator, QWidget *child,
                                         std::shared_ptr<LabWindowCloseGuard> guard, QWidget *parent)
    : QWidget(parent), m_rootNavigator(std::move(rootNavigator)), m_guard(std::move(guard))
{
    fillWithChild(this, child);
    QPointer<LabCloseWarningHost> self(this);
    // The listener checks a QPointer because an effect may arrive after this widget has been
    // deleted.
    m_warnings = m_guard->effects().listen([self](const int &) {
        if (self)
            self->warn();
    });
}

bool LabCloseWarningHost::isWarningOpen() const { return m_warning && m_warning->isActive(); }

void LabCloseWarningHost::warn()
{
    Navigator *navigator = m_rootNavigator ? m_rootNavigator() : nullptr;
    if (!navigator || isWarningOpen())
        return;
    QPointer<Navigator> nav(navigator);
    // The card's button needs its own route, which exists only after pushDialog returns; the
    // shared holder is filled right after, at the assignment below.
    auto holder = std::make_shared<QPointer<Route>>();
    m_warning = OwnedDialog::pushDialog(navigator, [nav, holder](QWidget *) {
        auto *card = new LabNoticeCard(message, buttonLabel, [nav, holder]() {
            if (*holder)
                OwnedDialog::closeRoute(nav, *holder);
        });
        card->setObjectName(QStringLiteral("closeWarningDialog"));
        return card;
    });
    *holder = m_warning;
    std::weak_ptr<LabWindowCloseGuard> weakGuard = m_guard;
    if (m_warning)
        connect(m_warning, &Route::closed, this, [weakGuard]() {
            if (auto guard = weakGuard.lock())
                guard->closeNow();
        });
}
