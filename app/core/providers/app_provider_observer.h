#pragma once

#include "app/core/providers/provider_container.h"

// Logs the root container's activity: additions and disposals at debug level, value changes at info level.
class AppProviderObserver : public ProviderObserver {
public:
    void didAddProvider(const ProviderBase &provider, const QString &valueText) override;
    void didUpdateProvider(const ProviderBase &provider, const QString &oldText, const QString &newText) override;
    void didDisposeProvider(const ProviderBase &provider) override;
};
