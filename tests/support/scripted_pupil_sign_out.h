#pragma once

#include "app/core/session/pupil_sessions.h"
#include "app/core/session/session_epoch.h"
#include "app/core/session/session_lifecycle_service.h"
#include "app/features/school_auth/presentation/controllers/student_sign_out_controller.h"
#include "app/shell/session/student_progress_upload.h"
#include "tests/support/fake_network_info.h"

#include <QStringList>

#include <functional>
#include <memory>

// A pupil session as the sign-out controller reaches it: the program's own upload and count over the test's
// network, upload, unsent rows and answers; what it is told of the sign-out is kept ("confirmed", "withdrawn").
struct ScriptedPupilSessions final : PupilSessions {
    std::shared_ptr<INetworkInfo> network;
    std::shared_ptr<TimerFactory> timers;
    std::function<QCoro::Task<void>()> upload = []() -> QCoro::Task<void> { co_return; };
    std::function<QCoro::Task<int>()> unsentRows = []() -> QCoro::Task<int> { co_return 0; };
    std::function<int()> unsentAnswers = [] { return 0; };
    QStringList told;

    QCoro::Task<bool> prepareStudentSignIn() override { co_return true; }
    QCoro::Task<void> startStudentSession(QString) override { co_return; }
    QCoro::Task<int> pendingSyncCount() override
    {
        QCoro::Task<int> counting = unsentRows();
        co_return co_await std::move(counting);
    }
    QCoro::Task<int> uploadAndCount(std::function<void(bool)> uploading) override
    {
        UnsentProgress parts;
        parts.network = [this] { return network; };
        parts.timers = timers;
        parts.upload = upload;
        parts.count = [this]() -> QCoro::Task<int> {
            QCoro::Task<int> counting = pendingSyncCount();
            const int rows = co_await std::move(counting);
            co_return rows + unsentAnswers();
        };
        return uploadAndCountUnsent(std::move(parts), std::move(uploading));
    }
    void signOutConfirmed() override { told << QStringLiteral("confirmed"); }
    void signOutWithdrawn() override { told << QStringLiteral("withdrawn"); }
    void registrationCompleted() override {}
    QCoro::Task<void> endStudentSession(std::optional<QString>, std::optional<SessionEndReason>) override { co_return; }
    void stopBackgroundWork() override {}
};

// The session holder's end as a test sees it: each end is recorded, moves the epoch as the real one does, then
// runs `onEnd` when given.
struct RecordingSessionEnd final : SessionRunner {
    std::shared_ptr<SessionEpoch> epoch = std::make_shared<SessionEpoch>();
    QList<std::optional<SessionEndReason>> ends;
    std::function<QCoro::Task<void>()> onEnd;

    QCoro::Task<void> startSession(QString) override { co_return; }
    QCoro::Task<void> advanceRegistrationStatus(QString) override { co_return; }
    QCoro::Task<void> runTeardown(std::optional<SessionEndReason> reason) override
    {
        ends.append(reason);
        epoch->bump();
        if (onEnd) {
            QCoro::Task<void> ending = onEnd();
            co_await std::move(ending);
        }
    }
    bool hasLifecycleListener() const override { return false; }
};

// A pupil session and its holder for one sign-out controller; the controller holds both weakly, so whoever uses
// it keeps this.
struct PupilSignOutWorld {
    std::shared_ptr<ScriptedPupilSessions> pupils = std::make_shared<ScriptedPupilSessions>();
    std::shared_ptr<RecordingSessionEnd> end = std::make_shared<RecordingSessionEnd>();
    std::shared_ptr<SessionLifecycleService> session =
        std::make_shared<SessionLifecycleService>(SessionState{SessionStatus::ready, QStringLiteral("p1"), true, std::nullopt});

    PupilSignOutWorld() { session->setRunner(end); }

    std::shared_ptr<StudentSignOutController> controller(std::shared_ptr<INetworkInfo> network, std::shared_ptr<TimerFactory> timers)
    {
        pupils->network = std::move(network);
        pupils->timers = std::move(timers);
        StudentSignOutController::Dependencies d;
        d.epoch = end->epoch;
        d.pupils = pupils;
        d.session = session;
        return std::make_shared<StudentSignOutController>(std::move(d));
    }
};

// What a screen test's pupil sign-out finds: nothing to upload (offline), `unsent` items counted, and the session
// ended through the test's `end`. `checks` counts the sign-outs that got as far as counting.
struct PupilSignOutScript {
    int unsent = 0;
    int checks = 0;
    PupilSignOutWorld world;
};

inline std::shared_ptr<StudentSignOutController> scriptedPupilSignOut(std::shared_ptr<PupilSignOutScript> script,
                                                                      std::shared_ptr<TimerFactory> timers,
                                                                      std::function<QCoro::Task<void>()> end)
{
    auto network = std::make_shared<FakeNetworkInfo>();
    network->online = false;
    PupilSignOutScript *s = script.get(); // the script owns the world that calls back
    s->world.pupils->unsentRows = [s]() -> QCoro::Task<int> {
        ++s->checks;
        co_return s->unsent;
    };
    s->world.end->onEnd = std::move(end);
    return s->world.controller(network, std::move(timers));
}
