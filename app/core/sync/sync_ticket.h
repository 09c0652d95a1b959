#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// What a sync cycle notes of its session when it starts: the pupil token (none in a personal session) and
// the session epoch. Deliberately without a text form: the token must not reach a log.
struct SyncTicket {
    std::optional<QString> bearer;
    qint64 epoch = 0;

    bool operator==(const SyncTicket &) const = default;
};
