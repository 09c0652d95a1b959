/*
 * Builds the school sign-in controller and the School tab preference. The controller gets the
 * repository, the wall clock and callbacks into the pupil sessions and the session service. Both
 * of those are held weakly, so the controller does not keep them alive. A listener on the
 * workstation setting rebuilds the form only when its loading flag or effective school changes.
 * Disposing the provider disposes the controller.
 */
#include "app/features/school_auth/presentation/providers/student_sign_in_providers.h"

#include "app/core/providers/clock_providers.h"
#include "app/core/providers/session_providers.h"
#include "app/core/session/student_session_events.h"
#include "app/core/providers/classroom_workstation_provider.h"
#include "app/features/school_auth/presentation/providers/student_auth_repository_provider.h"

const Provider<std::shared_ptr<StudentSignInController>> studentSignInControllerProvider(
    QStringLiteral("studentSignInControllerProvider"),
    [](Ref &ref) {
        std::weak_ptr<SessionLifecycleService> service = ref.read(sessionLifecycleServiceProvider);
        // None when the container holds no pupil sessions: a sign-in may go on, but no session starts.
        std::weak_ptr<PupilSessions> pupils = ref.read(pupilSessionsProvider);
        // Taken once at build. An absent pupil sessions object then means sign-ins without
        // sessions, while one that expires later is treated as a failure below.
        const bool hasPupils = !pupils.expired();
        std::shared_ptr<StudentSessionEvents> events = ref.read(studentSessionEventsProvider);
        StudentSignInController::Dependencies d;
        d.repository = ref.watch(studentAuthRepositoryProvider);
        d.clock = ref.read(wallClockProvider);
        // Three cases: no pupil sessions at build gives true, sessions gone since then give false,
        // and otherwise the sessions' own answer is returned.
        d.prepareStudentSignIn = [pupils, hasPupils]() -> QCoro::Task<bool> {
            if (!hasPupils)
                co_return true;
            auto p = pupils.lock();
            if (!p)
                co_return false;
            QCoro::Task<bool> preparing = p->prepareStudentSignIn();
            co_return co_await std::move(preparing);
        };
        d.startStudentSession = [pupils, hasPupils](QString userId) -> QCoro::Task<void> {
            if (!hasPupils)
                co_return;
            auto p = pupils.lock();
            // Unlike sessions missing at build, sessions that vanished mid sign-in are an error,
            // thrown to the awaiting caller.
            if (!p)
                throw std::runtime_error("the pupil sessions are gone");
            QCoro::Task<void> starting = p->startStudentSession(std::move(userId));
            co_await std::move(starting);
        };
        d.endSessionWithError = [service]() -> QCoro::Task<void> {
            if (auto s = service.lock()) {
                QCoro::Task<void> ending = s->endSession(SessionEndReason::error);
                co_await std::move(ending);
            }
        };
        // A vanished service counts as ended with error, so the caller sees the same answer as for
        // an error end.
        d.sessionEndedWithError = [service]() {
            auto s = service.lock();
            return !s || s->state().endReason == SessionEndReason::error;
        };
        d.reportSignInResult = [events](QString code) { events->signInResult(code); };
        auto controller = std::make_shared<StudentSignInController>(std::move(d));

        // The form follows the setting's loading flag and its school; other changes keep the form as it is.
        using Inputs = std::pair<bool, std::optional<InstitutionInfo>>;
        // The school only counts on a workstation. With isWorkstation false, a changed school
        // still maps to nullopt and triggers no rebuild.
        auto inputsOf = [](const ClassroomWorkstationSetting &s) {
            return Inputs{s.isLoading, s.isWorkstation ? s.school : std::nullopt};
        };
        // Held weakly in the listener and the dispose callback, which the ref keeps, so neither of
        // them holds the controller returned here.
        std::weak_ptr<StudentSignInController> weak = controller;
        ref.listen<ClassroomWorkstationSetting>(classroomWorkstationProvider,
                                                [weak, inputsOf](const ClassroomWorkstationSetting &previous,
                                                                 const ClassroomWorkstationSetting &next) {
                                                    if (inputsOf(previous) == inputsOf(next))
                                                        return;
                                                    if (auto c = weak.lock())
                                                        c->build(next);
                                                });
        // The listener fires only on changes, so the first form is built here from the current
        // setting.
        controller->build(ref.read(classroomWorkstationProvider));
        ref.onDispose([weak]() {
            if (auto c = weak.lock())
                c->dispose();
        });
        return controller;
    },
    ProviderLifetime::autoDispose);

const Provider<bool> studentPrefersSchoolTabProvider(
    QStringLiteral("studentPrefersSchoolTabProvider"),
    [](Ref &ref) {
        // Loading or error states have no data, so they give false.
        return ref.selectState(studentSignInControllerProvider, [](const AsyncValue<StudentSignInState> &state) {
            return state.hasData() && state.value().school.has_value();
        });
    },
    ProviderLifetime::autoDispose);
