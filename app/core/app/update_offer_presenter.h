#pragma once

#include "app/shared/widgets/navigation/navigator.h"
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>

class DesktopUpdater;

struct AppcastItem;

// Shows the updater's outcomes: an offer as a dialog over the root navigator whose "Download" opens the
// release in the browser, and the result of a check the learner asked for as a snack bar.
class UpdateOfferPresenter : public QObject {
    Q_OBJECT
public:
    using OpenUrl = std::function<bool(const QUrl &)>;
    UpdateOfferPresenter(std::shared_ptr<DesktopUpdater> updater, QPointer<Navigator> rootNavigator, QObject *parent,
                         OpenUrl openUrl = {});

private:
    std::shared_ptr<DesktopUpdater> m_updater;
    QPointer<Navigator> m_navigator;
    OpenUrl m_openUrl;
    bool m_offerShown = false;
    void offer(const AppcastItem &item, const QUrl &download);
    void report(const QString &message, bool failed);
};
