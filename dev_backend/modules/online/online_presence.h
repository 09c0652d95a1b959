#pragma once

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct BackendContext;
struct WsConnection;

// Who is online and to whom: a learner is online while one of their WebSocket connections is open; a resident
// (a learner played by the backend itself) is always online. Pools: the pupils of one school, or all personal
// learners; a resident belongs to every pool. The first open connection tells the learner's pool
// "player_presence_update" "online", the last close "offline".
class OnlinePresence : public QObject {
    Q_OBJECT
public:
    using Receiver = std::function<void(const QString &event, const QJsonObject &data)>;

    explicit OnlinePresence(BackendContext &context);

    // A learner played inside the backend: what is sent to them goes to `receive`.
    void addResident(const QString &userId, Receiver receive);
    bool isResident(const QString &userId) const { return residents_.contains(userId); }
    bool isOnline(const QString &userId) const;
    // Whether both learners exist and share a pool.
    bool samePool(const QString &a, const QString &b) const;
    // The online learners of the caller's pool, without the caller; residents included.
    QStringList onlineInPoolOf(const QString &userId) const;

    // One envelope to every connection of the learner, or to the resident.
    void send(const QString &userId, const QString &event, const QJsonObject &data);
    // An envelope from a resident, handled as if it came on a connection of theirs.
    void receiveFromResident(const QString &userId, const QString &event, const QJsonValue &data);
    // Told when a learner's last connection closes, after their pool has been told.
    void onWentOffline(std::function<void(const QString &userId)> listener) { offlineListeners_.push_back(std::move(listener)); }

private:
    // "" for a personal learner, the school's id for a pupil; none for an unknown id.
    std::optional<QString> poolOf(const QString &userId) const;
    void opened(const WsConnection &connection);
    void closed(const WsConnection &connection);
    void tellPool(const QString &userId, const QString &status);

    BackendContext &context_;
    QHash<QString, int> openConnections_;
    QHash<QString, Receiver> residents_;
    std::vector<std::function<void(const QString &)>> offlineListeners_;
};
