#include "app/core/api/api_client.h"
#include "app/core/config/asset_images.h"
#include "app/core/db/app_database.h"
#include "app/core/providers/api_client_providers.h"
#include "app/core/providers/audio_service_provider.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/is_desktop_provider.h"
#include "app/core/providers/play_recorder_provider.h"
#include "app/core/providers/ws_service_providers.h"
#include "app/features/games/raduza_dired/data/ninja_multiplayer_repository_impl.h"
#include "app/features/games/raduza_dired/presentation/game/number_ninja_game.h"
#include "app/features/games/raduza_dired/presentation/providers/ninja_multiplayer_providers.h"
#include "app/features/games/raduza_dired/presentation/controllers/ninja_multiplayer_controller.h"
#include "app/features/games/raduza_dired/presentation/screens/multiplayer_match_screen.h"
#include "app/features/games/raduza_dired/presentation/screens/number_ninja_home_screen.h"
#include "app/features/games/raduza_dired/presentation/widgets/answer_button.h"
#include "app/features/games/raduza_dired/presentation/widgets/answers_overlay.h"
#include "app/features/games/raduza_dired/presentation/widgets/duel_overlays.h"
#include "app/features/games/raduza_dired/presentation/widgets/ninja_match_hud.h"
#include "app/features/games/raduza_dired/presentation/widgets/ninja_match_results_view.h"
#include "app/features/global_players/domain/models/global_player.h"
#include "app/core/providers/classroom_workstation_provider.h"
#include "app/platform/game/game_loop.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/routing/back_request_filter.h"
#include "app/shared/routing/page_transition.h"
#include "app/shared/routing/router_provider.h"
#include "app/shared/widgets/buttons/app_button.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/game/countdown_layer.h"
#include "app/shared/widgets/game/floating_emoji_gesture_widget.h"
#include "app/shared/widgets/game/game_view.h"
#include "app/shared/widgets/modals/confirm_dialog.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "app/shared/widgets/modals/modal_container.h"
#include "app/shared/widgets/multiplayer/match_result_headline.h"
#include "app/shared/widgets/multiplayer/match_start_failed_view.h"
#include "app/shared/widgets/typography/animated_score_text.h"
#include "app/shared/widgets/typography/app_text.h"
#include "tests/live/ws_service_fixture.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/counting_play_recorder.h"
#include "tests/support/recording_audio.h"
#include "tests/support/screen_harness.h"

#include <QAccessible>
#include <QJsonArray>
#include <QLabel>
#include <QMovie>
#include <QPixmapCache>
#include <QPointer>
#include <QTest>
#include <QVariantAnimation>

#include <ranges>

using namespace std::chrono_literals;

namespace {
const QString kDuelRoute = QStringLiteral("/game/raduza-dired/multiplayer");
const QString kHub = QStringLiteral("/game/raduza-dired");
const QString kPicture = QStringLiteral("game-raduza-dired-multiplayer");
const QString kScreenLearner = QStringLiteral("u1");
const QString kScreenOpponent = QStringLiteral("p2");
const QList<QSize> kPictureSizes{{1280, 720}, {500, 900}};
} // namespace

// The real router, lobby and duel screen in a window like the application's root view, over the live service,
// its start gate and a scripted fake server, on fake time. The server answers a match's acknowledgement with
// the duel (Zed, seed 7) unless a test says otherwise, and a "ninja:resume" with `resumeAnswer` when set.
class MultiplayerMatchScreenTest : public WsServiceFixture, public ScreenRoot {
protected:
    void SetUp() override
    {
        WsServiceFixture::SetUp();
        connectAndConfirm();
        server.setOnEnvelope([this](const QJsonObject &envelope) {
            const QString event = envelope.value("event").toString();
            const QJsonObject data = envelope.value("data").toObject();
            if (event == QLatin1String("match_ready_ack") && answerHandshake)
                server.sendEvent("ninja:match_found", QJsonObject{{"matchId", data.value("matchId")}, {"opponentId", kScreenOpponent},
                                                                  {"opponentName", "Zed"}, {"seed", 7}});
            if (event == QLatin1String("ninja:resume") && resumeAnswer)
                server.sendEvent(resumeAnswer->first, resumeAnswer->second);
        });
        context = ShellContext::forLiveMatch(time, lifecycle, service, db, audio, recorder);
        openRoot(context->container, {.size = kPictureSizes.first(), .location = {}});
    }
    void TearDown() override
    {
        closeRoot();
        runTask(db->close());
    }

    // Lets frames arrive, page fades finish and layouts settle.
    void settle() override
    {
        for (int i = 0; i < 3; ++i) {
            // Work queued "after the first frame" runs; time does not move.
            time->advance(0ms);
            QCoreApplication::processEvents();
            endPageFade();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // A modal's entry, or its exit after a tap on the backdrop, ends at once.
            if (auto *modal = ContextExtensions::currentModal()) {
                QVariantAnimation *a = modal->animation();
                a->setCurrentTime(a->direction() == QAbstractAnimation::Backward ? 0 : a->duration());
            }
            for (QLabel *label : window.findChildren<QLabel *>())
                if (label->movie())
                    label->movie()->setPaused(true);
        }
    }
    template <typename T>
    T *top() const
    {
        return topScreenAs<T>();
    }
    MultiplayerMatchScreen *duel() const { return top<MultiplayerMatchScreen>(); }
    const NinjaMultiplayerData &state() const
    {
        return context->container->read(ninjaMultiplayerControllerProvider)->state();
    }
    // Opens the duel route straight away (as the lobby does once the match is announced).
    MultiplayerMatchScreen *openDuel(const QString &matchId, bool onTopOfTheHub)
    {
        const QVariantMap extra{{"seed", QVariant::fromValue<qlonglong>(7)}, {"matchId", matchId}, {"opponentName", "Zed"}};
        if (onTopOfTheHub) {
            router->go(kHub);
            settle();
            router->push(kDuelRoute, extra);
        } else {
            router->go(kDuelRoute, extra);
        }
        settle();
        return duel();
    }
    // Plays from the announcement through the countdown.
    MultiplayerMatchScreen *openPlaying(const QString &matchId = QStringLiteral("m1"))
    {
        MultiplayerMatchScreen *screen = openDuel(matchId, true);
        EXPECT_TRUE(waitFor([&] { return state().status == NinjaMatchStatus::countdown; }));
        time->advance(3s);
        settle();
        EXPECT_EQ(state().status, NinjaMatchStatus::playing);
        return screen;
    }
    void click(QWidget *w)
    {
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->isVisible());
        clickInWindow(&window, centreIn(&window, w));
        settle();
    }
    // Clicks the answer of the oldest block; false when there is none yet.
    bool clickCorrect(MultiplayerMatchScreen *screen)
    {
        auto *answers = qobject_cast<AnswersOverlay *>(screen->gameView()->overlay(QStringLiteral("Answers")));
        if (!answers || screen->game()->fallingBlocks().empty())
            return false;
        const double answer = screen->game()->fallingBlocks().front()->expression.answer;
        for (AnswerButton *b : answers->buttons()) {
            if (b->value() == answer) {
                click(b);
                return true;
            }
        }
        return false;
    }
    void fromServer(const QString &event, QJsonObject data)
    {
        if (!data.contains("matchId"))
            data.insert("matchId", "m1");
        server.sendEvent(event, data);
    }
    int sent(const QString &event) const { return static_cast<int>(server.receivedEnvelopes(event).size()); }
    void picture(const QString &state)
    {
        for (const QSize &size : kPictureSizes) {
            resize(size);
            if (auto *modal = ContextExtensions::currentModal())
                modal->animation()->setCurrentTime(modal->animation()->duration());
            if (MultiplayerMatchScreen *screen = duel()) {
                // Entrances end; the countdown's number and the floating emotes are caught while fully shown.
                for (QVariantAnimation *a : screen->findChildren<QVariantAnimation *>()) {
                    const bool emote = qobject_cast<FloatingEmojiGestureWidget *>(a->parent());
                    if (emote)
                        a->setCurrentTime(400); // its real-time run may be over already
                    else if (a->state() == QAbstractAnimation::Running)
                        a->setCurrentTime(a->parent() == screen->countdownLayer() ? 400 : a->duration());
                }
            }
            QCoreApplication::processEvents();
            saveScreen(window, screenFile(kPicture, state, window));
        }
        resize(kPictureSizes.first());
    }

    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("db.sqlite")));
    std::shared_ptr<RecordingAudio> audio = std::make_shared<RecordingAudio>();
    std::shared_ptr<CountingPlayRecorder> recorder = std::make_shared<CountingPlayRecorder>();
    std::unique_ptr<ShellContext> context;
    bool answerHandshake = true;
    std::optional<QPair<QString, QJsonObject>> resumeAnswer;
};

TEST_F(MultiplayerMatchScreenTest, FromTheLobbyThroughPlayToTheResultsAndBackToTheMenu)
{
    // The hub's pictures decoded afresh, so what the match brings into the cache is its own.
    QPixmapCache::clear();
    router->go(kHub);
    settle();
    const QSet<QString> hubPictures = AssetImages::cachedAssets();
    const int hubTimers = time->activeTimers();
    const GlobalPlayer zed{kScreenOpponent, QStringLiteral("Zed"), 1000, QStringLiteral("avatar_05"), true};
    router->push(QStringLiteral("/game/match-found"),
                 {{"opponent", QVariant::fromValue(zed)}, {"gameType", "raduza_dired"},
                  {"seed", QVariant::fromValue<qlonglong>(7)}, {"matchId", "m1"}});
    ASSERT_TRUE(waitFor([&] { return duel() && state().status == NinjaMatchStatus::countdown; }));
    MultiplayerMatchScreen *screen = duel();
    EXPECT_EQ(router->navigator()->routeCount(), 2) << "the lobby's page was replaced";
    EXPECT_EQ(sent("match_ready_ack"), 1);

    // Countdown: the game is set up under the numbers; each second a new number.
    ASSERT_TRUE(screen->isGameReady());
    EXPECT_FALSE(screen->game()->loop().isPaused());
    EXPECT_TRUE(screen->countdownLayer()->isVisible());
    EXPECT_EQ(screen->countdownLayer()->value(), 3);
    EXPECT_EQ(screen->gameView()->overlayNames(), QStringList{QStringLiteral("Answers")});
    picture(QStringLiteral("countdown"));
    time->advance(1s);
    settle();
    EXPECT_EQ(screen->countdownLayer()->value(), 2);
    time->advance(2s);
    settle();
    ASSERT_EQ(state().status, NinjaMatchStatus::playing);
    EXPECT_FALSE(screen->countdownLayer()->isVisible());

    // Answers by click move the learner's side of the HUD; an opponent event moves theirs. The learner stays
    // ahead, so blocks left to land later do not end the duel before its clock.
    int answered = 0;
    int mostBursts = 0;
    for (int i = 0; i < 100 && answered < 2; ++i) {
        time->advance(100ms);
        settle();
        answered += clickCorrect(screen) ? 1 : 0;
        mostBursts = std::max(mostBursts, screen->effectCount());
    }
    ASSERT_EQ(answered, 2);
    EXPECT_GT(state().playerState->score, 0);
    EXPECT_EQ(screen->hud()->myScore()->value(), state().playerState->score);
    fromServer("ninja:opponent_event", {{"kind", "hit"}, {"playerId", kScreenOpponent}, {"currentScore", 10}, {"currentLives", 2}});
    ASSERT_TRUE(waitFor([&] { return screen->hud()->theirScore()->value() == 10; }))
        << state().opponentState->score << " " << LogCapture::dump().right(3000).toStdString();
    EXPECT_EQ(screen->hud()->theirFilledHearts(), 2);
    // Each side is read with what it counts, the hearts included.
    EXPECT_EQ(screen->hud()->myScore()->accessibleName(),
              QStringLiteral("Your score: %1, lives: %2").arg(state().playerState->score).arg(state().playerState->livesRemaining));
    EXPECT_EQ(screen->hud()->theirScore()->accessibleName(),
              QStringLiteral("%1's score: 10, lives: 2").arg(screen->hud()->opponentName()->text()));
    EXPECT_EQ(screen->hud()->clockText()->accessibleName(), QStringLiteral("Time left: ") + screen->hud()->clockText()->text());

    // A block well in view for the pictures.
    for (int i = 0; i < 200 && (screen->game()->fallingBlocks().empty() || screen->game()->fallingBlocks().front()->position.y() < 150); ++i) {
        time->advance(50ms);
        settle();
        mostBursts = std::max(mostBursts, screen->effectCount());
    }
    EXPECT_GT(mostBursts, 0) << "a star that hits its block bursts on the screen";

    // Emotes: named by what they do with their emoji; the first floats and goes out, a second within 3 s does
    // neither.
    ASSERT_EQ(screen->emoteButtons().size(), 3);
    for (qsizetype i = 0; i < 3; ++i)
        EXPECT_EQ(screen->emoteButtons()[i]->accessibleName(), QStringLiteral("Send ") + MultiplayerMatchScreen::kEmotes[i]);
    click(screen->emoteButtons()[0]);
    ASSERT_TRUE(waitFor([&] { return sent("ninja:send_gesture") == 1; }));
    ASSERT_TRUE(screen->playerGesture());
    EXPECT_EQ(screen->playerGesture()->emoji(), MultiplayerMatchScreen::kEmotes[0]);
    time->advance(1s);
    click(screen->emoteButtons()[1]);
    fromServer("ninja:opponent_gesture", {{"gesture", MultiplayerMatchScreen::kEmotes[2]}});
    ASSERT_TRUE(waitFor([&] { return screen->opponentGesture(); }));
    EXPECT_EQ(screen->playerGesture()->emoji(), MultiplayerMatchScreen::kEmotes[0]);
    picture(QStringLiteral("playing"));
    EXPECT_EQ(sent("ninja:send_gesture"), 1);
    time->advance(2s);
    settle();
    EXPECT_FALSE(screen->playerGesture());

    // Banners: the opponent's, then the learner's own, which wins while both hold.
    fromServer("player_reconnecting", {{"playerId", kScreenOpponent}});
    ASSERT_TRUE(waitFor([&] { return screen->banner()->kind() == DuelConnectionBanner::Kind::opponent; }));
    EXPECT_EQ(screen->banner()->text(), QStringLiteral("Opponent disconnected..."));
    picture(QStringLiteral("opponent-reconnecting"));
    resumeAnswer = qMakePair(QStringLiteral("ninja:resume_state"),
                             QJsonObject{{"matchId", "m1"}, {"selfTally", QJsonObject{{"score", state().playerState->score}}}});
    server.resetConnection();
    ASSERT_TRUE(waitFor([&] { return screen->banner()->kind() == DuelConnectionBanner::Kind::self; }));
    EXPECT_EQ(screen->banner()->key(), QStringLiteral("connection_banner_self"));
    picture(QStringLiteral("reconnecting"));
    // An emote while the connection is down is dropped, not queued.
    click(screen->emoteButtons()[2]);
    EXPECT_EQ(state().playerGesture, MultiplayerMatchScreen::kEmotes[2]);
    time->advance(1250ms);
    ASSERT_TRUE(waitFor([&] { return !state().isReconnecting; }));
    EXPECT_EQ(screen->banner()->kind(), DuelConnectionBanner::Kind::opponent);
    EXPECT_EQ(sent("ninja:send_gesture"), 1);
    fromServer("player_reconnected", {{"playerId", kScreenOpponent}});
    ASSERT_TRUE(waitFor([&] { return !screen->banner()->kind(); }));

    // Hidden for 10 s: the loop stops, and showing the window again plays the 10 s through before it runs on.
    const double before = screen->game()->session().timeLeft;
    lifecycle->set(AppLifecycleState::hidden);
    EXPECT_TRUE(screen->game()->loop().isPaused());
    time->advance(10s);
    EXPECT_DOUBLE_EQ(screen->game()->session().timeLeft, before);
    lifecycle->set(AppLifecycleState::resumed);
    EXPECT_FALSE(screen->game()->loop().isPaused());
    EXPECT_NEAR(screen->game()->session().timeLeft, before - 10, 0.1);
    settle();
    // A loss of focus alone, and a hide while the forfeit card holds the loop, catch nothing up.
    lifecycle->set(AppLifecycleState::inactive);
    EXPECT_FALSE(screen->game()->loop().isPaused());
    lifecycle->set(AppLifecycleState::resumed);
    router->back();
    settle();
    ASSERT_TRUE(screen->forfeitDialog());
    const double held = screen->game()->session().timeLeft;
    lifecycle->set(AppLifecycleState::hidden);
    time->advance(5s);
    lifecycle->set(AppLifecycleState::resumed);
    EXPECT_TRUE(screen->game()->loop().isPaused());
    EXPECT_DOUBLE_EQ(screen->game()->session().timeLeft, held);
    click(screen->forfeitDialog()->cancelButton());
    EXPECT_FALSE(screen->game()->loop().isPaused());

    // Back asks first: Cancel plays on, Quit is kept for the next test. (The card's backdrop is the page as it
    // was when the card opened, so each picture size opens it afresh.)
    for (const QSize &size : kPictureSizes | std::views::reverse) {
        resize(size);
        router->back();
        settle();
        ASSERT_TRUE(screen->forfeitDialog());
        EXPECT_TRUE(screen->game()->loop().isPaused());
        EXPECT_EQ(QAccessible::queryAccessibleInterface(screen->forfeitDialog()->cancelButton())->text(QAccessible::Name),
                  QStringLiteral("Cancel"));
        saveScreen(window, screenFile(kPicture, QStringLiteral("forfeit-dialog"), window));
        click(screen->forfeitDialog()->cancelButton());
        EXPECT_FALSE(ContextExtensions::currentModal());
        EXPECT_FALSE(screen->game()->loop().isPaused());
        EXPECT_EQ(duel(), screen);
    }

    // Time's up: the clock, not the game, ends play; the overlay waits for the results, which end the duel.
    const double left = state().matchTimer;
    time->advance(std::chrono::milliseconds(static_cast<int>(left * 1000)) + 100ms);
    settle();
    ASSERT_EQ(state().matchTimer, 0) << left;
    ASSERT_EQ(state().status, NinjaMatchStatus::playing);
    EXPECT_TRUE(screen->timesUpOverlay()->isVisible());
    picture(QStringLiteral("times-up"));
    // Hidden and shown after the clock ran out: the game stays stopped.
    lifecycle->set(AppLifecycleState::hidden);
    lifecycle->set(AppLifecycleState::resumed);
    EXPECT_TRUE(screen->game()->loop().isPaused());
    fromServer("ninja:match_results", {{"winnerId", kScreenLearner},
                                       {"p1", QJsonObject{{"userId", kScreenLearner}, {"score", 300}, {"hits", 3}, {"misses", 1}}},
                                       {"p2", QJsonObject{{"userId", kScreenOpponent}, {"score", 10}, {"hits", 1}, {"misses", 2}}}});
    ASSERT_TRUE(waitFor([&] { return state().matchWinnerId.has_value(); }));
    time->advance(2s);
    settle();
    ASSERT_EQ(screen->view(), MultiplayerMatchScreen::View::results);
    ASSERT_TRUE(screen->resultsView());
    EXPECT_FALSE(screen->timesUpOverlay()->isVisible());
    EXPECT_FALSE(screen->gameView()->isVisible());
    EXPECT_TRUE(screen->resultsView()->headline()->title()->text().startsWith(QStringLiteral("Match Victory!")));
    picture(QStringLiteral("won"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(screen->resultsView()->backButton())->text(QAccessible::Name),
              QStringLiteral("Back to Menu"));
    const QPointer<MultiplayerMatchScreen> page = screen;
    const QPointer<NumberNinjaGame> game = screen->game();
    click(screen->resultsView()->backButton());
    ASSERT_TRUE(waitFor([&] { return top<NumberNinjaHomeScreen>(); }));
    EXPECT_FALSE(page) << "the left page is deleted";
    EXPECT_FALSE(game) << "its game goes with it";
    EXPECT_EQ(router->navigator()->routeCount(), 1);
    EXPECT_EQ(recorder->plays, 1);
    EXPECT_EQ(recorder->syncs, 1);
    EXPECT_EQ(time->activeTimers(), hubTimers) << "the duel left no timer behind";
    EXPECT_FALSE(context->container->exists(ninjaMultiplayerControllerProvider)) << "the duel goes with its screen";
    // The cache may also have trimmed some of the hub's own pictures on its real-time timer meanwhile; what it
    // must not hold is a picture the lobby or the duel brought in.
    QStringList leftBehind = (AssetImages::cachedAssets() - hubPictures).values();
    leftBehind.sort();
    EXPECT_TRUE(leftBehind.isEmpty()) << "the lobby's and the duel's pictures go with their pages: "
                                      << leftBehind.join(QStringLiteral(", ")).toStdString();
}

// The overlay stops clicks, and the answers under it read as off; presses over the accessibility interface do
// nothing either: once the clock reads 0 no answer moves the score or reaches the server, though the game still
// has time and a block to answer.
TEST_F(MultiplayerMatchScreenTest, AnswersUnderTimesUpDoNothing)
{
    MultiplayerMatchScreen *screen = openPlaying();
    ASSERT_TRUE(screen);
    // The forfeit question holds the game for 5 s while the match clock runs on.
    router->back();
    settle();
    ASSERT_TRUE(screen->forfeitDialog());
    time->advance(5s);
    click(screen->forfeitDialog()->cancelButton());
    // Every block answered, so no life is lost, until the last seconds leave one falling at the clock's end.
    for (int i = 0; i < 1000 && state().matchTimer > 0; ++i) {
        time->advance(100ms);
        settle();
        if (state().matchTimer > 4)
            clickCorrect(screen);
    }
    ASSERT_EQ(state().matchTimer, 0);
    ASSERT_EQ(state().status, NinjaMatchStatus::playing);
    ASSERT_TRUE(screen->timesUpOverlay()->isVisible());
    // The game has time left: where no block happens to fall, its own frames bring one in.
    for (int i = 0; i < 600 && screen->game()->fallingBlocks().empty(); ++i)
        screen->game()->loop().step(GameLoop::kStep);
    ASSERT_FALSE(screen->game()->fallingBlocks().empty());
    settle();
    auto *answers = qobject_cast<AnswersOverlay *>(screen->gameView()->overlay(QStringLiteral("Answers")));
    ASSERT_TRUE(answers);
    ASSERT_FALSE(answers->buttons().isEmpty()) << "the row stays under the overlay";
    const int scoreAtZero = state().playerState->score;
    const int batchesAtZero = sent("ninja:batch_events");
    const QList<double> choicesAtZero = screen->game()->session().currentChoices;
    const QList<AnswerButton *> row = answers->buttons();
    const QList<QPointer<AnswerButton>> buttons(row.begin(), row.end());
    // They say so: each is off, to the pointer and to a screen reader, and offers no press.
    for (AnswerButton *button : row) {
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(button);
        EXPECT_FALSE(button->isEnabled());
        EXPECT_TRUE(read->state().disabled) << read->text(QAccessible::Name).toStdString();
        EXPECT_FALSE(read->actionInterface() && read->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
    for (const QPointer<AnswerButton> &button : buttons)
        if (button)
            QAccessible::queryAccessibleInterface(button)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    time->advance(NinjaMultiplayerRepositoryImpl::kBatchInterval);
    settle();
    EXPECT_EQ(state().playerState->score, scoreAtZero);
    EXPECT_EQ(screen->game()->session().currentChoices, choicesAtZero);
    EXPECT_EQ(sent("ninja:batch_events"), batchesAtZero);
}

TEST_F(MultiplayerMatchScreenTest, QuitForfeitsAndLeavesAndTheCardGoesWhenPlayEnds)
{
    MultiplayerMatchScreen *screen = openPlaying();
    ASSERT_TRUE(screen);
    // The close button and the backdrop count as Cancel.
    for (const char *way : {"close", "backdrop"}) {
        SCOPED_TRACE(way);
        router->back();
        settle();
        ConfirmDialog *dialog = screen->forfeitDialog();
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(screen->game()->loop().isPaused());
        if (QByteArray(way) == "close")
            click(dialog->closeButton());
        else
            clickInWindow(&window, QPoint(4, 4));
        settle();
        EXPECT_FALSE(ContextExtensions::currentModal());
        EXPECT_FALSE(screen->game()->loop().isPaused());
    }

    // A card left open when the opponent forfeits closes with the play layout.
    router->back();
    settle();
    ASSERT_TRUE(screen->forfeitDialog());
    fromServer("match_forfeited", {});
    ASSERT_TRUE(waitFor([&] { return screen->view() == MultiplayerMatchScreen::View::results; }));
    EXPECT_FALSE(ContextExtensions::currentModal());
    // The results do not ask: back leaves.
    router->back();
    ASSERT_TRUE(waitFor([&] { return top<NumberNinjaHomeScreen>(); }));

    screen = openPlaying(QStringLiteral("m2"));
    ASSERT_TRUE(screen);
    router->back();
    settle();
    ASSERT_TRUE(screen->forfeitDialog());
    click(screen->forfeitDialog()->confirmButton());
    ASSERT_TRUE(waitFor([&] { return sent("ninja:forfeit") == 1; }));
    EXPECT_EQ(server.receivedEnvelopes("ninja:forfeit").first().value("data").toObject().value("matchId").toString(), "m2");
    ASSERT_TRUE(waitFor([&] { return top<NumberNinjaHomeScreen>(); }));
}

// Entered as the match-found page enters it, the duel is alone on the stack and has no control of its own to
// leave: the desktop's back requests (Alt+Left, the mouse's back button) still ask whether to forfeit, and Quit
// leaves for the hub.
TEST_F(MultiplayerMatchScreenTest, AloneOnTheStackTheDesktopBackRequestsAskToForfeit)
{
    new BackRequestFilter(&window, router);
    MultiplayerMatchScreen *screen = openDuel(QStringLiteral("m1"), false);
    ASSERT_TRUE(screen);
    ASSERT_EQ(router->navigator()->routeCount(), 1);
    ASSERT_TRUE(waitFor([&] { return state().status == NinjaMatchStatus::countdown; }));
    time->advance(3s);
    settle();
    ASSERT_EQ(state().status, NinjaMatchStatus::playing);
    const std::function<void()> requests[] = {
        [&] { QTest::keyClick(&window, Qt::Key_Left, Qt::AltModifier); },
        [&] { QTest::mouseClick(screen, Qt::BackButton, Qt::NoModifier, screen->rect().center()); },
    };
    for (const auto &request : requests) {
        request();
        settle();
        ASSERT_TRUE(screen->forfeitDialog());
        click(screen->forfeitDialog()->cancelButton());
        EXPECT_FALSE(ContextExtensions::currentModal());
        EXPECT_FALSE(screen->game()->loop().isPaused());
    }
    requests[1]();
    settle();
    ASSERT_TRUE(screen->forfeitDialog());
    click(screen->forfeitDialog()->confirmButton());
    ASSERT_TRUE(waitFor([&] { return sent("ninja:forfeit") == 1; }));
    ASSERT_TRUE(waitFor([&] { return top<NumberNinjaHomeScreen>(); }));
}

TEST_F(MultiplayerMatchScreenTest, EachEndingShowsItsResults)
{
    struct Case {
        const char *name;
        QString event;
        QJsonObject data;
        QString headline;
    };
    const QJsonObject tally{{"p1", QJsonObject{{"userId", kScreenLearner}, {"score", 200}, {"hits", 2}, {"misses", 1}}},
                            {"p2", QJsonObject{{"userId", kScreenOpponent}, {"score", 200}, {"hits", 2}, {"misses", 0}}}};
    QJsonObject lost = tally;
    lost.insert("winnerId", kScreenOpponent);
    QJsonObject draw = tally;
    draw.insert("winnerId", QJsonValue::Null);
    const std::vector<Case> cases{
        {"defeat", "ninja:match_results", lost, QStringLiteral("Defeat!")},
        {"draw", "ninja:match_results", draw, QStringLiteral("It's a Draw!")},
        {"opponent-forfeited", "match_forfeited", {}, QStringLiteral("OPPONENT FORFEITED!")},
        {"you-forfeited", "ninja:resume_failed", {{"reason", "session_expired"}}, QStringLiteral("You Forfeited!")},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString matchId = QStringLiteral("r%1").arg(++n);
        MultiplayerMatchScreen *screen = openPlaying(matchId);
        ASSERT_TRUE(screen);
        QJsonObject data = c.data;
        data.insert("matchId", matchId);
        if (c.event == QLatin1String("ninja:resume_failed")) {
            // The server no longer knows the learner after a lost connection.
            resumeAnswer = qMakePair(c.event, data);
            server.resetConnection();
            ASSERT_TRUE(waitFor([&] { return state().isReconnecting; }));
            time->advance(1250ms);
        } else {
            server.sendEvent(c.event, data);
            if (c.event == QLatin1String("ninja:match_results")) {
                // Queued while the clock runs; shown after it and the pause that follows it.
                ASSERT_TRUE(waitFor([&] { return state().opponentState->score == 200; }));
                EXPECT_EQ(screen->view(), MultiplayerMatchScreen::View::play);
                // A draw names no winner: the duel ends when the wait for a winner runs out.
                time->advance(73s);
            }
        }
        ASSERT_TRUE(waitFor([&] { return screen->view() == MultiplayerMatchScreen::View::results; }))
            << int(state().status) << " " << state().matchTimer << " " << LogCapture::dump().right(3000).toStdString();
        const QString title = screen->resultsView()->headline()->title()->text();
        EXPECT_TRUE(title.contains(c.headline, Qt::CaseInsensitive)) << title.toStdString();
        picture(QString::fromLatin1(c.name));
        resumeAnswer.reset();
        click(screen->resultsView()->backButton());
        ASSERT_TRUE(waitFor([&] { return top<NumberNinjaHomeScreen>(); }));
    }
}

TEST_F(MultiplayerMatchScreenTest, SearchingThenAFailedStartOrALostConnection)
{
    // The server stays silent: searching shows the backdrop and the emotes, no game and an empty HUD.
    answerHandshake = false;
    MultiplayerMatchScreen *screen = openDuel(QStringLiteral("m1"), true);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitFor([&] { return sent("match_ready_ack") == 1; }));
    EXPECT_EQ(state().status, NinjaMatchStatus::searching);
    EXPECT_FALSE(screen->isGameReady());
    EXPECT_FALSE(screen->hud()->isShowingTallies());
    picture(QStringLiteral("searching"));
    // Back while searching asks too; Cancel stays.
    router->back();
    settle();
    ASSERT_TRUE(screen->forfeitDialog());
    click(screen->forfeitDialog()->cancelButton());

    // The opponent leaves before the start: the failure page, whose back action returns to the menu.
    fromServer("match_aborted", {{"reason", "peer_left"}});
    ASSERT_TRUE(waitFor([&] { return screen->view() == MultiplayerMatchScreen::View::startFailed; }));
    ASSERT_TRUE(screen->startFailedView());
    EXPECT_EQ(screen->startFailedView()->messageView()->text(), QStringLiteral("Zed left before the match started."));
    picture(QStringLiteral("start-failed"));
    click(screen->startFailedView()->backButton());
    ASSERT_TRUE(waitFor([&] { return top<NumberNinjaHomeScreen>(); }));

    // Alone on the stack (as after the lobby), a connection lost while searching goes to the hub with the
    // snack bar.
    screen = openDuel(QStringLiteral("m2"), false);
    ASSERT_TRUE(screen);
    EXPECT_EQ(router->navigator()->routeCount(), 1);
    ASSERT_TRUE(waitFor([&] { return sent("match_ready_ack") == 2; }));
    server.resetConnection();
    ASSERT_TRUE(waitFor([&] { return top<NumberNinjaHomeScreen>(); }));
    ASSERT_TRUE(messenger->current());
    EXPECT_EQ(messenger->current()->message(), QStringLiteral("Connection lost. Please try again."));
}
