/*
 * Reports provider events to AppLogger, logging additions and disposals by name only and updates
 * with their old and new value text.
 */
#include "app/core/providers/app_provider_observer.h"

#include "app/core/utils/app_logger.h"

void AppProviderObserver::didAddProvider(const ProviderBase &provider, const QString &)
{
    // The value text given on addition is not logged.
    AppLogger::d(QStringLiteral("Provider Add: ") + provider.displayName());
}

void AppProviderObserver::didUpdateProvider(const ProviderBase &provider, const QString &oldText,
                                            const QString &newText)
{
    // The update is laid out as a small JSON-shaped block, one line each for name, old value and
    // new value.
    AppLogger::i(QStringLiteral("{\n  \"Provider\": \"%1\",\n  \"OldValue\": \"%2\",\n  \"NewValue\": \"%3\"\n}")
                     .arg(provider.displayName(), oldText, newText));
}

void AppProviderObserver::didDisposeProvider(const ProviderBase &provider)
{
    AppLogger::d(QStringLiteral("Provider Dispose: ") + provider.displayName());
}
