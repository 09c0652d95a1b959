/*
 * Defines the global leaderboard provider. Each build first listens for session changes, which
 * invalidate it. Without a ready session it resolves to none and makes no request. Otherwise it
 * also listens for the connection coming up and for progress uploads, both of which reload it, and
 * then reads the repository and starts the fetch. Every callback holds only a weak reference to
 * the Ref, so it does nothing once the Ref is gone.
 */
#include "app/features/ranking/providers/global_leaderboard_provider.h"

#include "app/core/providers/progress_uploaded_provider.h"
#include "app/core/providers/session_providers.h"
#include "app/core/providers/ws_service_providers.h"
#include "app/features/ranking/presentation/providers/leaderboard_repository_provider.h"

namespace {

// Loading and error values count as not connected.
bool isConnected(const AsyncValue<WsConnectionState> &state)
{
    return state.hasData() && state.value() == WsConnectionState::connected;
}

// Because fetch is a coroutine, a rethrown exception is stored in the task and reaches whoever
// awaits it, not the provider's builder.
QCoro::Task<std::optional<LeaderboardResponse>> fetch(std::shared_ptr<LeaderboardRepository> repository,
                                                        std::exception_ptr unavailable = nullptr)
{
    // A repository that could not be made (no configuration yet) is this fetch's error, not the caller's.
    if (unavailable)
        std::rethrow_exception(unavailable);
    // A null repository means the session is not ready: resolve to none without a request.
    if (!repository)
        co_return std::nullopt;
    QCoro::Task<LeaderboardResponse> task = repository->getGlobalLeaderboard();
    LeaderboardResponse response = co_await std::move(task);
    co_return std::optional<LeaderboardResponse>(std::move(response));
}

} // namespace

const FutureProvider<std::optional<LeaderboardResponse>> globalLeaderboardProvider(
    QStringLiteral("globalLeaderboardProvider"), [](Ref &ref) -> QCoro::Task<std::optional<LeaderboardResponse>> {
        std::weak_ptr<Ref> weak = ref.weak_from_this();
        // Another session (or none) starts over without the old board: it may be another learner's.
        ref.listen<SessionState>(sessionStateProvider, [weak](const SessionState &previous, const SessionState &next) {
            if (previous == next)
                return;
            if (auto self = weak.lock())
                self->invalidateSelf();
        });
        const SessionState session = ref.read(sessionStateProvider);
        // A session that is not ready gets only the session listener above, so no connection or
        // upload listener reloads it.
        if (session.status != SessionStatus::ready)
            return fetch(nullptr);
        std::shared_ptr<LeaderboardRepository> repository;
        std::exception_ptr unavailable;
        // Listeners already registered when a read throws stay in place; the exception becomes the
        // fetch's error.
        try {
            ref.listen<AsyncValue<WsConnectionState>>(
                wsConnectionStateProvider,
                [weak](const AsyncValue<WsConnectionState> &previous, const AsyncValue<WsConnectionState> &next) {
                    // Reloads only on the step into connected. For example, loading→connected
                    // reloads, while connected→connected or connected→error does nothing.
                    if (!isConnected(next) || isConnected(previous))
                        return;
                    if (auto self = weak.lock())
                        self->container().reload(globalLeaderboardProvider);
                });
            // Progress just uploaded changes the learner's total on the board.
            const auto uploaded = ref.read(progressUploadedProvider);
            // Held in a shared_ptr so the dispose callback can cancel it; after disposal, uploads
            // no longer reload through this Ref.
            auto onUpload = std::make_shared<Subscription>(uploaded->listen([weak](const std::monostate &) {
                if (auto self = weak.lock())
                    self->container().reload(globalLeaderboardProvider);
            }));
            ref.onDispose([onUpload]() { onUpload->cancel(); });
            repository = ref.read(leaderboardRepositoryProvider);
        } catch (...) {
            unavailable = std::current_exception();
        }
        return fetch(repository, unavailable);
    });
