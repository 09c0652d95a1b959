#include "app/shell/startup/update_offer_presenter.h"

#include "app/core/utils/guarded_zone.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/core/services/desktop_updater.h"
#include "app/core/utils/app_logger.h"
#include "app/shared/widgets/modals/confirm_dialog.h"
#include "app/shared/widgets/modals/context_extensions.h"

#include "app/platform/url_launcher.h"

UpdateOfferPresenter::UpdateOfferPresenter(std::shared_ptr<DesktopUpdater> updater, std::shared_ptr<UrlLauncher> launcher,
                                           QPointer<Navigator> rootNavigator, QObject *parent)
    : QObject(parent), m_updater(std::move(updater)), m_navigator(rootNavigator), m_launcher(std::move(launcher))
{
    connect(m_updater.get(), &DesktopUpdater::updateOffered, this, &UpdateOfferPresenter::offer);
    connect(m_updater.get(), &DesktopUpdater::checkReported, this, &UpdateOfferPresenter::report);
}

void UpdateOfferPresenter::offer(const AppcastItem &item, const QUrl &download)
{
    if (!m_navigator || m_offerShown)
        return;
    m_offerShown = true;
    QPointer<UpdateOfferPresenter> self(this);
    QPointer<Navigator> navigator = m_navigator;
    const QString message = QStringLiteral("Version %1 of Vantrel Zuzu is available. Download it now?").arg(item.version);
    spawnGuarded([self, navigator, message, download]() -> QCoro::Task<void> {
        QCoro::Task<bool> dialog = showConfirmDialog(navigator, QStringLiteral("Download"), QStringLiteral("Later"), message,
                                                     QStringLiteral("Update available"));
        const bool accepted = co_await std::move(dialog);
        if (!self)
            co_return;
        self->m_offerShown = false;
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
