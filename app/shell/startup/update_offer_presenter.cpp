/*
 * Turns the updater's signals into UI. An offer waits in m_waiting, watching the navigator's route
 * changes, until the router has left its initial location. One event-loop turn later it appears as
 * a confirm dialog, and accepting opens the download URL. m_offerShown drops further offers until
 * that dialog is answered. Check reports become an error or an info snack bar.
 */
#include "app/shell/startup/update_offer_presenter.h"

#include "app/core/utils/guarded_zone.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/core/services/desktop_updater.h"
#include "app/core/utils/app_logger.h"
#include "app/shared/widgets/modals/confirm_dialog.h"
#include "app/shared/widgets/modals/context_extensions.h"

#include "app/platform/url_launcher.h"

#include <QTimer>

UpdateOfferPresenter::UpdateOfferPresenter(std::shared_ptr<DesktopUpdater> updater, std::shared_ptr<UrlLauncher> launcher,
                                           QPointer<AppRouter> router, QObject *parent)
    : QObject(parent), m_updater(std::move(updater)), m_router(router), m_navigator(router ? router->navigator() : nullptr),
      m_launcher(std::move(launcher))
{
    connect(m_updater.get(), &DesktopUpdater::updateOffered, this, &UpdateOfferPresenter::offer);
    connect(m_updater.get(), &DesktopUpdater::checkReported, this, &UpdateOfferPresenter::report);
}

void UpdateOfferPresenter::offer(const AppcastItem &item, const QUrl &download)
{
    // A second offer, whether one is waiting or already shown, is dropped rather than queued.
    if (!m_navigator || m_offerShown)
        return;
    m_offerShown = true;
    m_waiting = Offer{item.version, download};
    showOnceSettled();
}

bool UpdateOfferPresenter::startUpHasSettled() const
{
    const QString location = m_router ? m_router->currentLocation() : QString();
    // An empty location means the router has not navigated yet; the initial location means the
    // splash is still up.
    return !location.isEmpty() && location != AppRouter::initialLocation;
}

void UpdateOfferPresenter::showOnceSettled()
{
    if (!m_waiting || !m_navigator)
        return;
    if (!startUpHasSettled()) {
        // At most one watch is connected; each routesChanged re-enters this method until start-up
        // has settled.
        if (!m_firstPageWatch)
            m_firstPageWatch = connect(m_navigator, &Navigator::routesChanged, this, &UpdateOfferPresenter::showOnceSettled);
        return;
    }
    // Once settled, the watch is dropped, whether or not it was ever connected.
    disconnect(m_firstPageWatch);
    m_firstPageWatch = {};
    // On the next turn: the navigation that brought the first page closes the routes it replaced first.
    QTimer::singleShot(0, this, [this] {
        if (!m_waiting)
            return;
        // The offer is copied and cleared before showing, so a second queued timer finds nothing
        // waiting and returns.
        const Offer offer = *m_waiting;
        m_waiting.reset();
        show(offer);
    });
}

void UpdateOfferPresenter::show(const Offer &offer)
{
    QPointer<UpdateOfferPresenter> self(this);
    QPointer<Navigator> navigator = m_navigator;
    const QString message = QStringLiteral("Version %1 of Vantrel Zuzu is available. Download it now?").arg(offer.version);
    const QUrl download = offer.download;
    spawnGuarded([self, navigator, message, download]() -> QCoro::Task<void> {
        // An offer, not a loss: "Download" is drawn as the primary way on.
        QCoro::Task<bool> dialog = showConfirmDialog(navigator, QStringLiteral("Download"), QStringLiteral("Later"), message,
                                                     QStringLiteral("Update available"), ConfirmTone::primary);
        const bool accepted = co_await std::move(dialog);
        // The presenter may have been destroyed while the dialog was open, so nothing of it is
        // touched then.
        if (!self)
            co_return;
        // Cleared on either answer, so a later offer can be shown again.
        self->m_offerShown = false;
        // A failed launch is only logged; the dialog is not reopened.
        if (accepted && !self->m_launcher->openUrl(download))
            AppLogger::w(QStringLiteral("DesktopUpdater: could not open ") + download.toString());
    });
}

void UpdateOfferPresenter::report(const QString &message, bool failed)
{
    if (!m_navigator)
        return;
    if (failed)
        ContextExtensions::showErrorSnackBar(m_navigator, message);
    else
        ContextExtensions::showInfoSnackBar(m_navigator, message);
}
