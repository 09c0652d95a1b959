#pragma once

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

class ChallengeBoard;
class OnlinePresence;
struct BackendContext;

// A learner the backend plays itself, so live games can be tried alone: always online and in every pool, it
// accepts each challenge `--opponent-delay` seconds (2 by default) after it arrives and acknowledges each
// "match_ready" at once, in any number of matches. How it plays a game is added by that game's server through onEvent.
class ScriptedOpponent : public QObject {
    Q_OBJECT
public:
    static inline const QString kId = QStringLiteral("scripted-opponent");
    static inline const QString kName = QStringLiteral("Practice Pal");

    ScriptedOpponent(BackendContext &context, OnlinePresence &presence, ChallengeBoard &board);

    // Its user row (a personal learner with a profile and XP), unless it exists.
    static void seed(BackendContext &context);
    // What it does when `event` reaches it (the game's servers add these).
    void onEvent(const QString &event, std::function<void(const QJsonObject &data)> handler)
    {
        handlers_.insert(event, std::move(handler));
    }
    // Sends an envelope as a connection of its own would.
    void sendEvent(const QString &event, const QJsonValue &data);

private:
    void receive(const QString &event, const QJsonObject &data);

    BackendContext &context_;
    OnlinePresence &presence_;
    ChallengeBoard &board_;
    QHash<QString, std::function<void(const QJsonObject &)>> handlers_;
};
