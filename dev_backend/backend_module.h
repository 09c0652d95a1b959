#pragma once

#include <QString>
#include <QStringList>

struct BackendContext;

// One feature of the development backend: its tables, its seeds, the rows it adds to the seed table printed at
// every start, and its REST routes and WebSocket handlers. A module added later brings its tables and seeds and
// raises BackendStore::kSchemaVersion; kept data folders then get them at their next start.
class BackendModule {
public:
    virtual ~BackendModule() = default;
    // "CREATE TABLE IF NOT EXISTS" statements: they run at every start and make only the missing tables.
    virtual QStringList schema() const { return {}; }
    // Inserts the module's seeds that are missing, each keyed on a stable id (INSERT OR IGNORE, or a check first),
    // and never changes a row that exists: it runs on a new data file and again on a kept one of an older
    // version, after install() (so kept state is loaded), inside one transaction.
    virtual void seed(BackendContext &) {}
    virtual void describeSeeds(BackendContext &) {}
    virtual void install(BackendContext &context) = 0;
};
