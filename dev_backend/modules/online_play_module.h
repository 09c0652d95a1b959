#pragma once

#include "dev_backend/backend_module.h"

#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class ChallengeBoard;
class MatchGameServer;
class MatchHub;
class OnlinePresence;
class ScriptedOpponent;

// Live play between learners: presence and the online players list, challenges, the match hub with the game
// servers registered here, and the scripted opponent.
class OnlinePlayModule final : public BackendModule {
public:
    using ServerFactory = std::function<std::unique_ptr<MatchGameServer>(BackendContext &, MatchHub &, ScriptedOpponent &)>;

    OnlinePlayModule();
    ~OnlinePlayModule() override;

    // Before install: the server that runs matches of `gameType`.
    void addGameServer(const QString &gameType, ServerFactory factory);

    void seed(BackendContext &context) override;
    void describeSeeds(BackendContext &context) override;
    void install(BackendContext &context) override;

    MatchHub *hub() const { return hub_.get(); }

private:
    std::vector<std::pair<QString, ServerFactory>> factories_;
    std::unique_ptr<OnlinePresence> presence_;
    std::unique_ptr<MatchHub> hub_;
    std::unique_ptr<ChallengeBoard> board_;
    std::unique_ptr<ScriptedOpponent> opponent_;
};
