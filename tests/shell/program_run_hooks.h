#pragma once

#include "app/shell/startup/bootstrap.h"

#include <QString>

#include <memory>

class FakeTime;
class SecureKeyStore;

// The real bootstrap's hooks for one run of the program over a test's folder, key store, fake time and fake back
// end: a configuration of its own pointing at the back end, no live socket, no classroom file, build 1.1.9, every
// clock and timer the fake time's. Each run is a new process for the configuration and the window's set-up, so
// both start again here.
BootstrapHooks programRunHooks(const QString &folder, const QString &backendUrl, std::shared_ptr<SecureKeyStore> keys,
                               std::shared_ptr<FakeTime> time);

// Points the runs at the fake back end through an env file in `folder` (the development override the program
// reads), the reachability probe included, so the sync can reach it. False when the file could not be written.
bool useProgramEnvFile(const QString &folder, const QString &backendUrl);

// Undoes what a run left in the process once its window is gone: the fake time queued, the configuration, the
// environment override and the crash reporting.
void endProgramRun();
