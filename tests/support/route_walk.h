#pragma once

#include "app/core/providers/provider_container.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

class QTemporaryDir;

// The application's pages as a walk over its routes: where each lives and the arguments its screen needs, so a
// check that must hold on every page (it comes to rest, it reads well) visits them all.
struct WalkedRoute {
    QString location;
    QVariantMap extra{};
};

// The pages a signed-in learner reaches (the home first, its tabs are the home screen's to open).
QList<WalkedRoute> signedInRoutes();
// The pages of a learner who is not signed in.
QList<WalkedRoute> signedOutRoutes();

// A dialog or sheet of the application, opened the way its page opens it, over the page it belongs to.
struct WalkedDialog {
    QString name;
    WalkedRoute over;
    // Opens it over `screen` (the page's screen); what it returns (an awaited dialog's task) is kept until the
    // dialog has gone.
    std::function<std::shared_ptr<void>(QWidget *screen, ProviderContainer &container)> open;
};

// The dialogs and sheets over the pages of a signed-in learner, and over those of a learner who is not.
QList<WalkedDialog> signedInDialogs();
QList<WalkedDialog> signedOutDialogs();

// What the game pages need to be built without reaching off this machine: a database in `dir`, a sync manager
// that finds no connection, the quiz and competition clients on a closed port of 127.0.0.1, silent audio, a
// live service nobody connects and a players list that stays loading.
std::vector<ProviderOverride> routeWalkOverrides(const QTemporaryDir &dir);
