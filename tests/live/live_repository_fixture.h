#pragma once

#include "tests/live/ws_service_fixture.h"

#include <memory>

// A game's live repository over the fixture's live service, with no start gate, on its fake time.
template <typename Repository>
class LiveRepositoryFixture : public WsServiceFixture {
protected:
    void SetUp() override
    {
        WsServiceFixture::SetUp();
        repository = std::make_unique<Repository>(typename Repository::Dependencies{
            .service = service,
            .gate = nullptr,
            .timers = std::shared_ptr<TimerFactory>(time, time.get()),
            .wallClock = std::shared_ptr<WallClock>(time, time.get())});
    }
    void TearDown() override { repository.reset(); }

    std::unique_ptr<Repository> repository;
};
