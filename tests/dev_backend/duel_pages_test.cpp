#include "tests/dev_backend/live_play_fixture.h"

#include "app/features/games/raduza_dired/presentation/controllers/ninja_multiplayer_controller.h"
#include "app/features/games/raduza_dired/presentation/game/number_ninja_game.h"
#include "app/features/games/raduza_dired/presentation/providers/ninja_multiplayer_providers.h"
#include "app/features/games/raduza_dired/presentation/screens/multiplayer_match_screen.h"
#include "app/features/games/raduza_dired/presentation/widgets/ninja_match_results_view.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/modals/confirm_dialog.h"
#include "app/shared/widgets/multiplayer/match_result_headline.h"
#include "app/shared/widgets/typography/app_text.h"
#include "dev_backend/modules/online/duel_block_sequence.h"
#include "dev_backend/modules/online/duel_game_server.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/counting_play_recorder.h"
#include "tests/support/recording_audio.h"
#include "tests/support/screen_harness.h"

#include <QJsonDocument>

using namespace std::chrono_literals;

namespace {
const QString kDuelPagesRoute = QStringLiteral("/game/raduza-dired/multiplayer");
} // namespace

// Two learners, each with the program's own duel page in a window of its own over their own live connection,
// playing one duel through the development backend. Their pages run on one clock and the backend on its own;
// the test moves both together.
class DuelPagesTest : public LivePlayFixture {
protected:
    // The live connections keep their heartbeat on a clock the duel does not move: on a busy machine, a minute
    // of play on fake time can pass before a ping's answer has come through the sockets, and the connection
    // would be taken for dead mid-duel.
    DuelPagesTest() { heartbeatTime = std::make_shared<FakeTime>(); }

    // One learner's window and what it plays with.
    struct Side : ScreenRoot {
        QTemporaryDir dir;
        std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("db.sqlite")));
        std::shared_ptr<FakeAppLifecycle> lifecycle = std::make_shared<FakeAppLifecycle>();
        std::unique_ptr<ShellContext> context;
        Learner *learner = nullptr;
        std::shared_ptr<FakeTime> clock; // the pages' clock

        // Work the page queued for "now" on its clock runs too.
        void settle() override
        {
            clock->advance(0ms);
            ScreenRoot::settle();
        }
        // What the learner's own page counted, as it stood when the server's results came.
        std::optional<PlayerGameState> own;
        std::optional<int> ownGameScore;
        Subscription resultsWatch;

        ~Side() override
        {
            closeRoot();
            runTask(db->close());
        }
        MultiplayerMatchScreen *page() const { return topScreenAs<MultiplayerMatchScreen>(); }
        NumberNinjaGame *game() const { return page() && page()->isGameReady() ? page()->game() : nullptr; }
        const NinjaMultiplayerData &state() const { return context->container->read(ninjaMultiplayerControllerProvider)->state(); }
        bool hasResults() const { return !learner->dataOf(QStringLiteral("ninja:match_results")).isEmpty(); }
        QString title() const
        {
            return page() && page()->resultsView() ? page()->resultsView()->headline()->title()->text() : QString();
        }
        const MathExpression *oldest() const
        {
            return game() && !game()->fallingBlocks().empty() ? &game()->fallingBlocks().front()->expression : nullptr;
        }
        bool answer(bool right)
        {
            const MathExpression *block = oldest();
            if (!block || game()->session().status != GameStatus::playing)
                return false;
            for (const double choice : block->choices) {
                if ((choice == block->answer) == right) {
                    game()->handleAnswer(choice);
                    return true;
                }
            }
            return false;
        }
        // Seconds the oldest block has been falling, and has left before it lands.
        double oldestAge() const { return game()->elapsedTime() - oldest()->spawnTime; }
        double oldestLeft() const
        {
            const auto &block = game()->fallingBlocks().front();
            return block->fallDuration - block->elapsed;
        }
    };
    using Policy = std::function<void(Side &)>;

    void open(Side &side, Learner &learner)
    {
        connect(learner);
        side.learner = &learner;
        side.clock = time;
        // Listening before the page does, it sees the page's own tally just before the results replace it.
        Side *raw = &side;
        side.resultsWatch = learner.ws->events().listen([raw](const QJsonObject &event) {
            if (event.value(QStringLiteral("event")).toString() != QLatin1String("ninja:match_results"))
                return;
            raw->own = raw->state().playerState;
            if (raw->game())
                raw->ownGameScore = raw->game()->session().score;
        });
        side.context = ShellContext::forLiveMatch(time, side.lifecycle, learner.ws, side.db, std::make_shared<RecordingAudio>(),
                                                  std::make_shared<CountingPlayRecorder>());
        side.openRoot(side.context->container, {.size = {900, 700}, .userId = learner.id, .location = {}});
    }

    // Sam challenges Kai on `seed`, Kai accepts, and each opens the duel's page on it.
    void startDuel(qint64 seed)
    {
        // The server walks the blocks of the seed it gave: the one the pages play.
        nextMatchSeed = seed;
        const QString matchId = announceMatch(*sam, *kai, challengeBody(kai->id));
        ASSERT_FALSE(matchId.isEmpty());
        for (Side *side : {&samSide, &kaiSide}) {
            side->router->go(kDuelPagesRoute, {{"seed", QVariant::fromValue<qlonglong>(seed)},
                                               {"matchId", matchId},
                                               {"opponentName", side == &samSide ? QStringLiteral("Kai") : QStringLiteral("Sam")}});
            side->settle();
        }
        ASSERT_TRUE(waitUntil([&] {
            samSide.settle();
            kaiSide.settle();
            return samSide.state().status == NinjaMatchStatus::countdown && kaiSide.state().status == NinjaMatchStatus::countdown;
        }));
    }

    // Both clocks move on by `step`, both pages settle, then each side plays by its policy; until both duels have
    // ended and the results came to both.
    void play(const Policy &samPlays, const Policy &kaiPlays, std::chrono::milliseconds step = 100ms)
    {
        // Nothing here is read from what the windows draw: hidden, a minute of play is not painted frame by frame.
        for (Side *side : {&samSide, &kaiSide})
            side->window.hide();
        const auto over = [&] {
            return samSide.state().status == NinjaMatchStatus::ended && kaiSide.state().status == NinjaMatchStatus::ended
                   && samSide.hasResults() && kaiSide.hasResults();
        };
        for (int i = 0; i < 2000 && !over(); ++i) {
            time->advance(step);
            backendTime->advance(step);
            for (auto [side, policy] : {std::pair{&samSide, &samPlays}, std::pair{&kaiSide, &kaiPlays}}) {
                side->settle();
                // Play is over on a page once its clock has run out.
                if (side->state().status == NinjaMatchStatus::playing && side->state().matchTimer > 0 && side->game())
                    (*policy)(*side);
            }
        }
        // Past every clock's end, what may be left is on its way through the sockets of a busy machine.
        if (!waitUntil([&] {
                samSide.settle();
                kaiSide.settle();
                return over();
            })) {
            FAIL() << "the duel did not end: Sam's page " << int(samSide.state().status) << " at "
                   << samSide.state().matchTimer << " s, results " << samSide.hasResults() << "; Kai's page "
                   << int(kaiSide.state().status) << " at " << kaiSide.state().matchTimer << " s, results "
                   << kaiSide.hasResults();
        }
        for (Side *side : {&samSide, &kaiSide}) {
            side->window.show();
            side->settle();
        }
    }

    // The server's final line of `side`'s learner.
    QJsonObject serverLine(const Side &side) const
    {
        const QJsonObject results = side.learner->dataOf(QStringLiteral("ninja:match_results")).first();
        for (const char *key : {"p1", "p2"})
            if (results.value(QLatin1String(key))[QStringLiteral("userId")] == side.learner->id)
                return results.value(QLatin1String(key)).toObject();
        return {};
    }

    // The server's final line of each learner holds what that learner's own page counted.
    void expectServerTalliesAreThePagesOwn() const
    {
        for (const Side *side : {&samSide, &kaiSide}) {
            SCOPED_TRACE(side->learner->id.toStdString());
            ASSERT_TRUE(side->own.has_value());
            const QJsonObject line = serverLine(*side);
            if (side->ownGameScore) {
                EXPECT_EQ(*side->ownGameScore, side->own->score);
            }
            EXPECT_EQ(line.value(QStringLiteral("score")).toInt(), side->own->score);
            EXPECT_EQ(line.value(QStringLiteral("hits")).toInt(), side->own->totalHits);
            EXPECT_EQ(line.value(QStringLiteral("misses")).toInt(), side->own->totalMisses);
        }
    }

    Side samSide;
    Side kaiSide;
};

TEST_F(DuelPagesTest, AVerdictShownAtTheEarlyEndStandsWhenTheServersResultsCome)
{
    open(samSide, *sam);
    open(kaiSide, *kai);
    ASSERT_NO_FATAL_FAILURE(startDuel(20260315));
    // Kai lets every block land. Sam answers each block at once until Kai's page has ended, then every block
    // until the last 8 s, and then answers wrongly until level with Kai at 0.
    std::optional<QString> kaiEarly;
    const Policy kaiPlays = [](Side &) {};
    const Policy samPlays = [&](Side &side) {
        if (!kaiEarly && kaiSide.state().status == NinjaMatchStatus::ended)
            kaiEarly = kaiSide.title();
        if (side.state().matchTimer > 8)
            side.answer(true);
        else
            while (side.game()->session().score > 0 && side.answer(false)) {
            }
    };
    ASSERT_NO_FATAL_FAILURE(play(samPlays, kaiPlays));

    // Kai's page ended at once, behind, with a defeat; the results did not change it, nor the other's.
    ASSERT_TRUE(kaiEarly.has_value());
    EXPECT_TRUE(kaiEarly->startsWith(QStringLiteral("Defeat!"))) << kaiEarly->toStdString();
    EXPECT_EQ(kaiSide.own->livesRemaining, 0);
    EXPECT_EQ(samSide.own->score, 0) << "Sam ended level with Kai";
    EXPECT_GT(samSide.own->livesRemaining, 0);
    const QJsonObject results = sam->dataOf(QStringLiteral("ninja:match_results")).first();
    EXPECT_EQ(results.value(QStringLiteral("winnerId")), sam->id) << QJsonDocument(results).toJson().toStdString();
    EXPECT_TRUE(kaiSide.title().startsWith(QStringLiteral("Defeat!"))) << kaiSide.title().toStdString();
    EXPECT_TRUE(samSide.title().startsWith(QStringLiteral("Match Victory!"))) << samSide.title().toStdString();
    for (Side *side : {&samSide, &kaiSide}) {
        side->save(QStringLiteral("duel-through-backend"), side == &samSide ? QStringLiteral("level-after-the-early-end-won")
                                                                             : QStringLiteral("level-after-the-early-end-lost"));
    }
}

// Honest pages of several kinds of play: the server's final tallies are the ones each page counted itself.
TEST_F(DuelPagesTest, HonestPlayEndsWithTheServersTalliesEqualToEachPagesOwn)
{
    // Answers each block as soon as it comes.
    const Policy eager = [](Side &side) { side.answer(true); };
    // Lets a second block come before it answers (so a bomb finds another falling), then answers both; counts the
    // bombs it took with company and the doubles whose next hit followed at once.
    auto bombsAndDoubles = std::make_shared<int>(0);
    const Policy hoarder = [bombsAndDoubles](Side &side) {
        if (side.game()->fallingBlocks().size() < 2 && !(side.oldest() && side.oldestLeft() < 1.0))
            return;
        while (const MathExpression *block = side.oldest()) {
            if (block->powerUpType && side.game()->fallingBlocks().size() >= 2
                && (*block->powerUpType == PowerUpType::bomb || *block->powerUpType == PowerUpType::double_))
                ++*bombsAndDoubles;
            if (!side.answer(true))
                break;
        }
    };
    // Answers wrongly first (from score 0, which stays 0), then right after 2.5 s; every third block it lets land.
    const Policy sloppy = [counted = std::make_shared<std::pair<QString, int>>()](Side &side) {
        const MathExpression *block = side.oldest();
        if (!block)
            return;
        if (counted->first != block->id) {
            *counted = {block->id, counted->second + 1};
            side.answer(false);
        }
        if (counted->second % 3 != 0 && side.oldestAge() >= 2.5)
            side.answer(true);
    };
    // Answers at once, but keeps the blocks of the last 8 s (none lands before the end) for the clock's last
    // tick: under 100 ms before the end.
    auto lastHits = std::make_shared<int>(0);
    const Policy lastMoment = [lastHits](Side &side) {
        const double left = side.state().matchTimer;
        if (left > 8)
            side.answer(true);
        else if (left <= 0.1 + 1e-9 && side.answer(true))
            ++*lastHits;
    };
    const struct {
        const char *what;
        qint64 seed;
        Policy sam;
        Policy kai;
    } duels[] = {
        // The seeds' blocks: the third a bomb and the fifth a double (74); bombs first and third (130); a bomb
        // second and doubles third and fourth (17). The hoarder takes its blocks in pairs, the older first.
        {"eager against a hoarder taking a bomb and a double with a second block falling", 74, eager, hoarder},
        {"wrong answers and landed blocks against a hit in the last 100 ms", 17, sloppy, lastMoment},
        {"a hoarder against an eager player, bombs", 130, hoarder, eager},
    };
    open(samSide, *sam);
    open(kaiSide, *kai);
    for (const auto &duel : duels) {
        SCOPED_TRACE(duel.what);
        for (Side *side : {&samSide, &kaiSide}) {
            side->learner->events.clear();
            side->own.reset();
            side->ownGameScore.reset();
        }
        ASSERT_NO_FATAL_FAILURE(startDuel(duel.seed));
        ASSERT_NO_FATAL_FAILURE(play(duel.sam, duel.kai));
        if (QByteArray(duel.what).contains("last 100 ms")) {
            EXPECT_GT(*lastHits, 0);
        } else {
            EXPECT_GT(*bombsAndDoubles, 0);
            *bombsAndDoubles = 0;
        }
        expectServerTalliesAreThePagesOwn();
        for (Side *side : {&samSide, &kaiSide}) {
            side->click(side->page()->resultsView()->backButton());
            side->settle();
        }
        backendTime->advance(11s);
    }
}

// A learner who opens "Forfeit Match?" and cancels it 4 s later: the game stood still behind the question while
// the server's clock ran on, and its blocks land that much later on the server's clock than the game's own fall
// time. The server's tallies are still the pages' own.
TEST_F(DuelPagesTest, APauseBehindTheForfeitQuestionEndsWithTheServersTalliesEqualToThePagesOwn)
{
    // Answers the oldest block only in its last second, then every block on the field; 16 s into play (its third
    // block falling alone) it opens the question, and cancels it 4 s later.
    struct Pause {
        std::optional<double> openedAt; // the match clock when the question opened
        bool cancelled = false;
    };
    auto pause = std::make_shared<Pause>();
    const Policy pauser = [pause](Side &side) {
        const double left = side.state().matchTimer;
        if (!pause->openedAt && left <= 44.0 + 1e-9) {
            side.router->back();
            side.settle();
            ASSERT_TRUE(side.page()->forfeitDialog());
            pause->openedAt = left;
            return;
        }
        if (pause->openedAt && !pause->cancelled) {
            if (*pause->openedAt - left < 4.0 - 1e-9)
                return;
            side.window.show();
            side.click(side.page()->forfeitDialog()->cancelButton());
            side.window.hide();
            pause->cancelled = true;
            ASSERT_FALSE(side.game()->loop().isPaused());
        }
        if (side.oldest() && side.oldestLeft() < 1.0)
            while (side.answer(true)) {
            }
    };
    const Policy eager = [](Side &side) { side.answer(true); };
    // Plain blocks, so every hit is worth as much on both clocks.
    qint64 seed = 1;
    for (;; ++seed) {
        DuelBlockSequence blocks(seed);
        bool plain = true;
        for (std::size_t i = 0; i < 10 && plain; ++i)
            plain = !blocks.powerUpAt(i);
        if (plain)
            break;
    }
    open(samSide, *sam);
    open(kaiSide, *kai);
    ASSERT_NO_FATAL_FAILURE(startDuel(seed));
    ASSERT_NO_FATAL_FAILURE(play(pauser, eager));
    EXPECT_TRUE(pause->cancelled);
    // Blocks came in pairs, the older one late: a count that let the pause land a block would miss hits here.
    EXPECT_GE(samSide.own->totalHits, 6);
    expectServerTalliesAreThePagesOwn();
}

namespace {
// The first seed from 1 whose duel's first `within` blocks carry each of `kinds`, the first of them no sooner than
// the second block (so a block falls before it).
qint64 duelPagesSeedWith(const std::vector<PowerUpType> &kinds, std::size_t within)
{
    for (qint64 seed = 1;; ++seed) {
        DuelBlockSequence blocks(seed);
        if (blocks.powerUpAt(0))
            continue;
        if (std::all_of(kinds.begin(), kinds.end(), [&](PowerUpType kind) { return blocks.find(kind, 1, within).has_value(); }))
            return seed;
    }
}
} // namespace

// Pages that answer late or early, take bombs with a block falling beside them (which the bomb's star then
// clears), let a shield take a landing, catch doubles and freezes, and pause behind the forfeit question or not:
// the server's final tallies are the ones each page counted itself.
TEST_F(DuelPagesTest, LateAndEarlyPlayWithBombsShieldsDoublesAndPausesEndsWithTheServersTalliesEqualToEachPagesOwn)
{
    // What a page met on its way, to show the row played what it names.
    struct Met {
        int bombsBeside = 0;    // bombs answered with another block falling
        int doubles = 0;
        int shieldLandings = 0; // landings a shield took
        bool paused = false;
    };
    using MetPtr = std::shared_ptr<Met>;
    const auto note = [](Side &side, Met &met) {
        const MathExpression *block = side.oldest();
        if (!block || !block->powerUpType)
            return;
        if (*block->powerUpType == PowerUpType::bomb && side.game()->fallingBlocks().size() >= 2)
            ++met.bombsBeside;
        if (*block->powerUpType == PowerUpType::double_)
            ++met.doubles;
    };
    // Answers the oldest block as soon as it comes.
    const auto early = [note](MetPtr met) -> Policy {
        return [note, met](Side &side) {
            if (!side.oldest())
                return;
            note(side, *met);
            side.answer(true);
        };
    };
    // Answers the oldest block only in its last second: the next one is falling by then, and the blocks a bomb
    // froze are not answered (its star clears them).
    const auto late = [note](MetPtr met) -> Policy {
        return [note, met](Side &side) {
            if (!side.oldest() || side.oldestLeft() >= 1.0)
                return;
            note(side, *met);
            side.answer(true);
        };
    };
    // Answers at once, but while it holds a shield lets the blocks fall: the shield takes the first landing.
    const auto shielded = [note](MetPtr met) -> Policy {
        return [note, met, holding = std::make_shared<bool>(false)](Side &side) {
            if (side.game()->session().hasShield) {
                *holding = true;
                return;
            }
            if (std::exchange(*holding, false))
                ++met->shieldLandings;
            if (!side.oldest())
                return;
            note(side, *met);
            side.answer(true);
        };
    };
    // `plays`, with the forfeit question open from 44 s left for 4 s (the game stands still behind it).
    const auto pausing = [](MetPtr met, Policy plays) -> Policy {
        auto openedAt = std::make_shared<std::optional<double>>();
        return [met, plays, openedAt](Side &side) {
            const double left = side.state().matchTimer;
            if (!*openedAt && left <= 44.0 + 1e-9) {
                side.router->back();
                side.settle();
                ASSERT_TRUE(side.page()->forfeitDialog());
                *openedAt = left;
                return;
            }
            if (*openedAt && !met->paused) {
                if (**openedAt - left < 4.0 - 1e-9)
                    return;
                side.window.show();
                side.click(side.page()->forfeitDialog()->cancelButton());
                side.window.hide();
                met->paused = true;
                ASSERT_FALSE(side.game()->loop().isPaused());
            }
            plays(side);
        };
    };
    const qint64 bombAndDouble = duelPagesSeedWith({PowerUpType::bomb, PowerUpType::double_}, 7);
    const qint64 everyPowerUp = duelPagesSeedWith({PowerUpType::bomb, PowerUpType::double_, PowerUpType::shield, PowerUpType::freeze}, 7);
    const qint64 earlyShield = duelPagesSeedWith({PowerUpType::shield}, 4);
    struct Row {
        const char *what;
        qint64 seed;
        std::function<Policy(MetPtr)> sam;
        std::function<Policy(MetPtr)> kai;
        std::function<void(const Met &sam, const Met &kai)> met;
    };
    const Row rows[] = {
        {"late taking a bomb beside a falling block, against early play", bombAndDouble, late, early,
         [](const Met &sam, const Met &kai) {
             EXPECT_GT(sam.bombsBeside, 0);
             EXPECT_GT(kai.doubles, 0);
         }},
        {"late with a pause, against a shield that takes a landing", everyPowerUp, [&](MetPtr m) { return pausing(m, late(m)); }, shielded,
         [](const Met &sam, const Met &kai) {
             EXPECT_TRUE(sam.paused);
             EXPECT_GT(sam.bombsBeside, 0);
             EXPECT_GT(kai.shieldLandings, 0);
         }},
        {"a shield that takes a landing after a pause, against late play", earlyShield,
         [&](MetPtr m) { return pausing(m, shielded(m)); }, late,
         [](const Met &sam, const Met &) {
             EXPECT_TRUE(sam.paused);
             EXPECT_GT(sam.shieldLandings, 0);
         }},
        {"early with a pause, against late play taking bombs and doubles", everyPowerUp, [&](MetPtr m) { return pausing(m, early(m)); }, late,
         [](const Met &sam, const Met &kai) {
             EXPECT_TRUE(sam.paused);
             EXPECT_GT(kai.bombsBeside + kai.doubles, 0);
         }},
    };
    open(samSide, *sam);
    open(kaiSide, *kai);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        for (Side *side : {&samSide, &kaiSide}) {
            side->learner->events.clear();
            side->own.reset();
            side->ownGameScore.reset();
        }
        const auto samMet = std::make_shared<Met>();
        const auto kaiMet = std::make_shared<Met>();
        ASSERT_NO_FATAL_FAILURE(startDuel(row.seed));
        ASSERT_NO_FATAL_FAILURE(play(row.sam(samMet), row.kai(kaiMet)));
        row.met(*samMet, *kaiMet);
        expectServerTalliesAreThePagesOwn();
        for (Side *side : {&samSide, &kaiSide}) {
            side->click(side->page()->resultsView()->backButton());
            side->settle();
        }
        backendTime->advance(11s);
    }
}
