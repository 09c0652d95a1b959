#pragma once

#include "app/shared/widgets/navigation/navigator.h"
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>

class DesktopUpdater;
class UrlLauncher;

struct AppcastItem;

// Shows the updater's outcomes: an offer as a dialog over the root navigator whose "Download" opens the
// release in the browser, and the result of a check the learner asked for as a snack bar.
class UpdateOfferPresenter : public QObject {
    Q_OBJECT
public:
    UpdateOfferPresenter(std::shared_ptr<DesktopUpdater> updater, std::shared_ptr<UrlLauncher> launcher,
                         QPointer<Navigator> rootNavigator, QObject *parent);

private:
    std::shared_ptr<DesktopUpdater> m_updater;
    QPointer<Navigator> m_navigator;
    std::shared_ptr<UrlLauncher> m_launcher;
    bool m_offerShown = false;
    void offer(const AppcastItem &item, const QUrl &download);
    void report(const QString &message, bool failed);
};
