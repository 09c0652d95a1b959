#pragma once

#include <QObject>
#include <QString>

#include <optional>

// The server refused this application version; `minVersion` is the lowest it accepts, when it said so.
struct UpdateRequired {
    std::optional<QString> minVersion;
    bool operator==(const UpdateRequired &) const = default;
};

// Records that an update is required (raised by a 426 reply of the REST client); none means no update is
// required. The redirect rules watch it.
class AppUpdateGate : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const std::optional<UpdateRequired> &state() const { return state_; }
    // Raises the gate (again), replacing any earlier record.
    UpdateRequired require(std::optional<QString> minVersion);
    // Lowers the gate ("Try again").
    void retry();

signals:
    void stateChanged();

private:
    std::optional<UpdateRequired> state_;
};
