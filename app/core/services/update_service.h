#pragma once

#include <qcoro/qcorotask.h>

// Over-the-air patches and the application-store page: neither exists for the desktop build.
class UpdateService {
public:
    // Writes a debug line that the patch check was skipped.
    static QCoro::Task<void> checkForPatch();
    // The upgrade alert's store action; no effect on the desktop.
    static QCoro::Task<void> launchStore();
};
