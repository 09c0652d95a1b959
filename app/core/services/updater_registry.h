#pragma once

// Where the updater's own settings live. On Windows it switches off the updater's periodic checks in the
// current user's registry, so that only this application starts checks.
class UpdaterRegistry {
public:
    virtual ~UpdaterRegistry() = default;
    // Writes "CheckForUpdates" = "0"; throws on failure.
    virtual void disableOwnChecks() = 0;
};

// The real one: the registry on Windows, nothing elsewhere.
class SystemUpdaterRegistry final : public UpdaterRegistry {
public:
    void disableOwnChecks() override;
};
