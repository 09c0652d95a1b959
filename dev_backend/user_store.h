#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

class SqliteConnection;
class WallClock;

// Learner profiles (personal accounts and pupils) and the schools pupils belong to, as the backend keeps them,
// and their JSON form in login, snapshot and profile replies.
class UserStore {
public:
    struct Profile {
        std::optional<QString> email{};
        std::optional<QString> displayName{};
        std::optional<QString> avatarKey{};
        std::optional<QString> ageCategory{};
        std::optional<QString> ageRange{};
        std::optional<QString> registrationStatus{};
    };

    UserStore(SqliteConnection &db, const WallClock &clock) : db_(db), clock_(clock) {}
    static QStringList schema();

    bool exists(const QString &id) const;
    // Creates a personal learner's row when it is missing; true when it did.
    bool ensurePersonal(const QString &id, const QString &email, const QString &displayName);
    // Seeds: a pupil or a school unless one with that id exists (which is left as it is); true when added.
    bool addPupil(const QString &id, const QString &institutionId, const QString &username, const QString &displayName,
                  const std::optional<QString> &registrationStatus);
    bool addInstitution(const QString &id, const QString &name, const QString &code, const QString &region);
    // Writes the fields that are given; the others keep their values.
    void update(const QString &id, const Profile &profile);
    void touchLogin(const QString &id);
    void remove(const QString &id);

    // {"id", "email", "displayName", "avatarKey", "ageCategory", "ageRange", "registrationStatus", "createdAt",
    //  "lastLoginAt", and for pupils "username", "institutionId", "institutionRole", "institution"}.
    std::optional<QJsonObject> json(const QString &id) const;
    static QJsonObject schoolJson(const QString &id, const QString &name, const QString &code, const QString &region);

private:
    SqliteConnection &db_;
    const WallClock &clock_;
};
