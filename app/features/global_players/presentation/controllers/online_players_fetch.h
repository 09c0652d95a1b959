#pragma once

#include "app/core/utils/failure.h"
#include "app/features/global_players/domain/models/global_player.h"

#include <QList>

#include <functional>
#include <memory>
#include <vector>

class GlobalPlayersRepository;

// The one GET "/players/online" in flight: lives outside the players controller, so a controller rebuilt while
// a fetch runs joins it instead of sending a second request. Forgets the fetch once it has answered.
class OnlinePlayersFetch {
public:
    using Done = std::function<void(const Result<QList<GlobalPlayer>> &)>;

    explicit OnlinePlayersFetch(std::shared_ptr<GlobalPlayersRepository> repository) : repository_(std::move(repository)) {}

    // Calls `done` with the answer of the fetch in flight, or of a new one.
    void fetch(Done done);
    bool inFlight() const { return !waiters_->empty(); }

private:
    std::shared_ptr<GlobalPlayersRepository> repository_;
    std::shared_ptr<std::vector<Done>> waiters_ = std::make_shared<std::vector<Done>>();
};
