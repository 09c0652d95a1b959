#pragma once

#include "app/features/school_auth/presentation/controllers/student_sign_out_controller.h"
#include "tests/support/fake_network_info.h"

#include <functional>
#include <memory>

// What a screen test's pupil sign-out finds: nothing to upload (offline), `unsent` items counted, and the session
// ended through the test's `end`. `checks` counts the sign-outs that got as far as counting.
struct PupilSignOutScript {
    int unsent = 0;
    int checks = 0;
    qint64 epoch = 1;
};

inline std::shared_ptr<StudentSignOutController> scriptedPupilSignOut(std::shared_ptr<PupilSignOutScript> script,
                                                                      std::shared_ptr<TimerFactory> timers,
                                                                      std::function<QCoro::Task<void>()> end)
{
    auto network = std::make_shared<FakeNetworkInfo>();
    network->online = false;
    StudentSignOutController::Dependencies d;
    d.network = network;
    d.timers = std::move(timers);
    d.currentEpoch = [script]() { return script->epoch; };
    d.uploadStudentProgress = []() -> QCoro::Task<void> { co_return; };
    d.pendingSyncCount = [script]() -> QCoro::Task<int> {
        ++script->checks;
        co_return script->unsent;
    };
    d.endSession = [script, end](std::optional<SessionEndReason>) -> QCoro::Task<void> {
        ++script->epoch;
        QCoro::Task<void> ending = end();
        co_await std::move(ending);
    };
    d.unsentAnswerCount = []() { return 0; };
    return std::make_shared<StudentSignOutController>(std::move(d));
}
