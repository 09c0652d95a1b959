#pragma once

#include <QString>
#include <QStringList>

struct BackendContext;

// One feature of the development backend: its tables, its first-start seeds, the rows it adds to the seed
// table printed at every start, and its REST routes and WebSocket handlers.
class BackendModule {
public:
    virtual ~BackendModule() = default;
    virtual QStringList schema() const { return {}; }
    // Runs once, when the data file is new.
    virtual void seed(BackendContext &) {}
    virtual void describeSeeds(BackendContext &) {}
    virtual void install(BackendContext &context) = 0;
};
