#pragma once

#include "app/platform/preferences_store.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// A learner's confirmed sign-out, written before its slow steps (the pupil's upload, the card's second) so that a
// window closed meanwhile cannot lose it: the next start finds it and finishes the end. The end's wipe removes it
// with the learner's other preferences.
class PendingSignOut {
public:
    using PreferencesAccessor = std::function<std::shared_ptr<PreferencesStore>()>;

    explicit PendingSignOut(PreferencesAccessor preferences) : preferences_(std::move(preferences)) {}

    // A store that cannot be written is logged; the sign-out goes on as before.
    void record(const QString &userId);
    // The learner whose sign-out was confirmed and has not ended yet.
    std::optional<QString> userId() const;
    void clear();

private:
    PreferencesAccessor preferences_;
};
