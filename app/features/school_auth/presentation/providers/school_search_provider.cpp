/*
 * Builds the school search family. Each member trims its text and answers an empty list at once
 * for fewer than two characters. Otherwise it waits out the debounce on a single-shot timer before
 * asking the repository. The timer and a disposed flag are shared by the waiting coroutine and the
 * member's dispose callback, which cuts the wait short.
 */
#include "app/features/school_auth/presentation/providers/school_search_provider.h"

#include "app/core/providers/clock_providers.h"
#include "app/features/school_auth/presentation/providers/student_auth_repository_provider.h"

#include <qcoro/qcorosignal.h>

namespace {

// Parameters are taken by value because a coroutine keeps its own copies in its frame, beyond the
// caller's return.
QCoro::Task<Result<QList<InstitutionInfo>>> search(std::shared_ptr<StudentAuthRepository> repository,
                                                   std::shared_ptr<AppTimer> wait, std::shared_ptr<bool> disposed,
                                                   QString query)
{
    wait->start(schoolSearchDebounce);
    co_await qCoro(wait.get(), &AppTimer::timeout);
    // Set only by disposal, which also fires the timeout early; no request is made and the result
    // is an empty list.
    if (*disposed)
        co_return QList<InstitutionInfo>();
    QCoro::Task<Result<QList<InstitutionInfo>>> request = repository->searchSchools(query);
    co_return co_await std::move(request);
}

} // namespace

const FutureProviderFamily<QList<InstitutionInfo>, QString> schoolSearchProvider(
    QStringLiteral("schoolSearchProvider"), [](Ref &ref, const QString &text) -> QCoro::Task<Result<QList<InstitutionInfo>>> {
        const QString query = text.trimmed();
        // For example " a " trims to "a", one character, so there is no timer and no request.
        if (query.size() < 2)
            return []() -> QCoro::Task<Result<QList<InstitutionInfo>>> { co_return QList<InstitutionInfo>(); }();
        std::shared_ptr<StudentAuthRepository> repository = ref.read(studentAuthRepositoryProvider);
        // Ownership moves into a shared pointer so that both the coroutine and the dispose
        // callback can hold the timer.
        std::shared_ptr<AppTimer> wait(ref.read(timerFactoryProvider)->createTimer().release());
        wait->setSingleShot(true);
        auto disposed = std::make_shared<bool>(false);
        // Disposal ends the wait at once: the member's text was abandoned, and no timer outlives it.
        ref.onDispose([disposed, wait]() {
            *disposed = true;
            // An inactive timer means the wait already ended. For an active one, stopping it and
            // emitting timeout by hand resumes the coroutine at once.
            if (wait->isActive()) {
                wait->stop();
                emit wait->timeout();
            }
        });
        return search(std::move(repository), std::move(wait), std::move(disposed), query);
    });
