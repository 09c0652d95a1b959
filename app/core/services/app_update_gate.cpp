/*
 * Raises and lowers the update-required record, emitting stateChanged only when the record really
 * changes.
 */
#include "app/core/services/app_update_gate.h"

UpdateRequired AppUpdateGate::require(std::optional<QString> minVersion)
{
    const UpdateRequired record{std::move(minVersion)};
    // A repeated require with the same minimum version notifies no one.
    const bool changed = state_ != record;
    state_ = record;
    if (changed)
        emit stateChanged();
    return record;
}

void AppUpdateGate::retry()
{
    // Already lowered: no signal.
    if (!state_)
        return;
    state_.reset();
    emit stateChanged();
}
