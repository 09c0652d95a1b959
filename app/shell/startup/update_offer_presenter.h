#pragma once

#include "app/shared/widgets/navigation/navigator.h"
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class AppRouter;
class DesktopUpdater;
class UrlLauncher;

struct AppcastItem;

// Shows the updater's outcomes: an offer as a dialog over the root navigator whose "Download" opens the
// release in the browser, and the result of a check the learner asked for as a snack bar. The splash hands over
// to the first page by replacing every route, dialogs included, so an offer raised while it shows waits for
// that page and then stays until the learner answers it.
class UpdateOfferPresenter : public QObject {
    Q_OBJECT
public:
    UpdateOfferPresenter(std::shared_ptr<DesktopUpdater> updater, std::shared_ptr<UrlLauncher> launcher,
                         QPointer<AppRouter> router, QObject *parent);

private:
    struct Offer {
        QString version;
        QUrl download;
    };
    std::shared_ptr<DesktopUpdater> m_updater;
    QPointer<AppRouter> m_router;
    QPointer<Navigator> m_navigator;
    std::shared_ptr<UrlLauncher> m_launcher;
    bool m_offerShown = false;
    std::optional<Offer> m_waiting; // raised before the first page
    QMetaObject::Connection m_firstPageWatch;
    void offer(const AppcastItem &item, const QUrl &download);
    bool startUpHasSettled() const;
    void showOnceSettled();
    void show(const Offer &offer);
    void report(const QString &message, bool failed);
};
