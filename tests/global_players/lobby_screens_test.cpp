/*
 * Exercises the lobby's waiting room and match-found screens inside a real window, on top of the
 * live websocket service fixture and its fake time. SetUp connects to the fake server and builds
 * one MatchStartGate that shares the fixture's fake time as its timer factory. The builder helpers
 * wire each screen's dependencies to lambdas that only record calls into the fixture's fields, so
 * tests assert on those fields rather than on real navigation. show then mounts a screen and
 * flushes due work, and picture saves screenshots at each window size. Tests then advance fake
 * time, push lifecycle states or send server events and check what the screens recorded.
 */
#include "app/core/services/match_start_gate.h"
#include "app/features/global_players/presentation/screens/match_found_screen.h"
#include "app/features/global_players/presentation/screens/match_waiting_room_screen.h"
#include "app/features/global_players/presentation/widgets/lobby_versus_row.h"
#include "app/shared/widgets/accessibility/kit_accessibility.h"
#include "app/shared/widgets/buttons/app_button.h"
#include "app/shared/widgets/images/avatar_circle.h"
#include "app/shared/widgets/multiplayer/match_start_failed_view.h"
#include "app/shared/widgets/navigation/app_header_button.h"
#include "app/shared/widgets/accessibility/live_region.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"
#include "tests/live/ws_service_fixture.h"
#include "tests/support/screen_harness.h"

#include <QVariantAnimation>

#include <QTest>

namespace {
// The opponent on every screen built here; its name "Ana" is what the expected failure messages
// and the opponentName route extra carry.
const GlobalPlayer kAna{QStringLiteral("p-ana"), QStringLiteral("Ana"), 1000, QStringLiteral("avatar_05"), true};
// Only the first size is landscape, which is what the two-column test keys on; picture restores
// this first size when it finishes.
const QList<QSize> kWindowSizes{{1280, 720}, {720, 1280}, {500, 900}};
} // namespace

// The lobby's two screens in a real window over the real live service, its start gate and the fake server,
// on fake time.
class LobbyScreensTest : public WsServiceFixture {
protected:
    void SetUp() override
    {
        WsServiceFixture::SetUp();
        connectAndConfirm();
        // The aliasing shared_ptr shares ownership of the fixture's fake time while exposing it as
        // a TimerFactory, so the gate keeps the clock alive and runs on fake time. It is built
        // after connectAndConfirm, so it starts over a connected service.
        gate = std::make_shared<MatchStartGate>(service, std::shared_ptr<TimerFactory>(time, time.get()));
    }

    void show(QWidget *screen, QSize size = {1280, 720})
    {
        // Assigning a new window deletes the previous one and whatever it holds, which is why
        // tests look the screen up again after each show.
        window = std::make_unique<QWidget>();
        buildRootStack(*window, screen, size);
        window->show();
        activateForTest(window.get());
        // Runs already-due fake-time work so layout and first state are settled before the caller
        // inspects the screen.
        FakeTime::flush();
    }

    void picture(const QString &route, const QString &state)
    {
        for (const QSize &size : kWindowSizes) {
            window->resize(size);
            // The DesktopScale child is resized by hand to follow the window, and each size is
            // flushed before its screenshot is saved.
            window->findChild<DesktopScale *>()->setGeometry(window->rect());
            FakeTime::flush();
            saveScreen(*window, screenFile(route, state, *window));
        }
        // Back to the default size so assertions made after a picture see the usual layout.
        window->resize(kWindowSizes.first());
        window->findChild<DesktopScale *>()->setGeometry(window->rect());
    }

    MatchWaitingRoomScreen *waitingRoom(std::optional<QDateTime> startTime, std::optional<QString> challengeId)
    {
        MatchWaitingRoomScreen::Dependencies d;
        d.timers = std::shared_ptr<TimerFactory>(time, time.get());
        d.clock = std::shared_ptr<WallClock>(time, time.get());
        d.lifecycle = lifecycle;
        // Both callbacks only record, so a test can tell "left the room" apart from "cancelled the
        // challenge".
        d.cancelChallenge = [this](const QString &id) { cancelled << id; };
        d.leave = [this]() { ++leaves; };
        d.ownAvatarKey = QStringLiteral("avatar_03");
        return new MatchWaitingRoomScreen(std::move(d), kAna, std::move(startTime), std::move(challengeId));
    }

    MatchFoundScreen *matchFound(const QString &gameType, std::optional<QString> matchId, std::optional<qint64> seed = std::nullopt)
    {
        MatchFoundScreen::Dependencies d;
        d.gate = [this] { return gate; };
        // Read at call time, so each table case can flip connected before its screen asks.
        d.connectionState = [this]() { return connected ? WsConnectionState::connected : WsConnectionState::disconnected; };
        // Route and extras are recorded instead of navigating, letting a test compare the exact
        // map passed.
        d.replacePage = [this](const QString &location, const QVariantMap &extra) { replaced << qMakePair(location, extra); };
        d.goTo = [this](const QString &location) { wentTo << location; };
        return new MatchFoundScreen(std::move(d), kAna, gameType, seed, std::move(matchId));
    }

    std::shared_ptr<MatchStartGate> gate;
    std::unique_ptr<QWidget> window;
    QStringList cancelled;
    int leaves = 0;
    bool connected = true;
    QList<QPair<QString, QVariantMap>> replaced;
    QStringList wentTo;
};

TEST_F(LobbyScreensTest, WaitingRoomCountsDownWhatIsLeftOfTheFiveMinutes)
{
    // The baseline of active timers is taken before any screen exists, so the final check proves
    // the screens leave no timers behind.
    const QDateTime now = time->now();
    const int liveServiceTimers = time->activeTimers();
    // Sent 90 s ago: 300 - 90 = 210 s, shown as 03:30.
    auto *screen = waitingRoom(now.addSecs(-90), QStringLiteral("c1"));
    show(screen);
    EXPECT_EQ(screen->countdown()->text(), QStringLiteral("03:30"));
    time->advance(std::chrono::seconds(1));
    EXPECT_EQ(screen->countdown()->text(), QStringLiteral("03:29"));
    picture(QStringLiteral("game-waiting"), QStringLiteral("counting"));

    // Sent 400 s ago: 00:00, and the clock stops at its first tick.
    show(waitingRoom(time->now().addSecs(-400), QStringLiteral("c2")));
    // The first screen went with the old window, so the new one is found by type.
    auto *late = window->findChild<MatchWaitingRoomScreen *>();
    EXPECT_EQ(late->countdown()->text(), QStringLiteral("00:00"));
    EXPECT_TRUE(late->isTicking());
    time->advance(std::chrono::seconds(1));
    EXPECT_FALSE(late->isTicking());
    EXPECT_EQ(late->countdown()->text(), QStringLiteral("00:00"));

    EXPECT_EQ(MatchWaitingRoomScreen::countdownText(300), QStringLiteral("05:00"));
    EXPECT_EQ(MatchWaitingRoomScreen::remainingSeconds(std::nullopt, now), 300);
    // A start time 30 s in the future still gives 300, not 330: what is left never exceeds the
    // five minutes.
    EXPECT_EQ(MatchWaitingRoomScreen::remainingSeconds(now.addSecs(30), now), 300);
    window.reset();
    // Only the live service's timers remain once the window and its screens are gone.
    EXPECT_EQ(time->activeTimers(), liveServiceTimers);
}

TEST_F(LobbyScreensTest, WaitingRoomTakesTwoColumnsOnALandscapeTabletAndOneOtherwise)
{
    auto *screen = waitingRoom(time->now(), QStringLiteral("c1"));
    for (const QSize size : kWindowSizes) {
        SCOPED_TRACE(size.width());
        show(waitingRoom(time->now(), QStringLiteral("c1")), size);
        screen = window->findChild<MatchWaitingRoomScreen *>();
        // Maps a child's rect into the screen's coordinates so panels nested at different depths
        // can be compared.
        const auto at = [&](const QWidget *w) { return QRect(w->mapTo(screen, QPoint(0, 0)), w->size()); };
        const QRect clock = at(screen->clockPanel());
        const QRect avatars = at(screen->versusRow());
        EXPECT_TRUE(clock.contains(at(screen->countdown()))) << "the clock sits on its panel";
        // Of the three sizes only 1280x720 is landscape, and only it should split into two
        // columns.
        const bool landscape = size.width() > size.height();
        EXPECT_EQ(screen->isTwoColumn(), landscape);
        if (landscape) {
            EXPECT_GE(avatars.left(), clock.right()) << "avatars on the right";
            // The avatars must also start within half a screen of the clock's bottom edge, keeping
            // the two columns side by side rather than stacked.
            EXPECT_LT(avatars.top(), clock.bottom() + screen->height() / 2);
        } else {
            EXPECT_GE(avatars.top(), clock.bottom()) << "avatars below";
        }
    }
    window.reset();
}

// In the two-column room of the program's default window the "VS" between the avatars stays one word.
TEST_F(LobbyScreensTest, TheVersusWordStaysWholeInTheTwoColumnRoom)
{
    show(waitingRoom(time->now(), QStringLiteral("c1")), QSize(1093, 680));
    auto *screen = window->findChild<MatchWaitingRoomScreen *>();
    ASSERT_TRUE(screen->isTwoColumn());
    AppText *versus = nullptr;
    for (AppText *text : screen->versusRow()->findChildren<AppText *>())
        if (text->text() == QStringLiteral("VS"))
            versus = text;
    ASSERT_TRUE(versus);
    saveScreen(*window, screenFile(QStringLiteral("game-waiting"), QStringLiteral("two-column"), *window));
    // A single visible line equal to "VS" means the word did not wrap; the width check adds that
    // it was not squeezed below its size hint.
    EXPECT_EQ(versus->visibleLines(), QStringList{QStringLiteral("VS")});
    EXPECT_GE(versus->width(), versus->sizeHint().width());
    window.reset();
}

TEST_F(LobbyScreensTest, WaitingRoomLeavesByBackKeepingTheChallengeAndCancelsOnceWhenPaused)
{
    show(waitingRoom(time->now(), QStringLiteral("c1")));
    auto *screen = window->findChild<MatchWaitingRoomScreen *>();
    EXPECT_EQ(screen->backButton()->accessibleName(), QStringLiteral("Back"));
    screen->backButton()->setFocus(Qt::TabFocusReason);
    // Space on the focused back button leaves through the keyboard path; the challenge is kept, so
    // nothing is cancelled.
    QTest::keyClick(screen->backButton(), Qt::Key_Space);
    EXPECT_EQ(leaves, 1);
    EXPECT_TRUE(cancelled.isEmpty());

    lifecycle->set(AppLifecycleState::hidden);
    lifecycle->set(AppLifecycleState::paused);
    lifecycle->set(AppLifecycleState::resumed);
    // Two pauses and one resume still give one cancel and one more leave: a repeated pause does
    // nothing further.
    lifecycle->set(AppLifecycleState::paused);
    EXPECT_EQ(cancelled, QStringList{QStringLiteral("c1")});
    EXPECT_EQ(leaves, 2);

    // Without a challenge id nothing is cancelled, but the room is left all the same.
    cancelled.clear();
    // The new show deletes the earlier screen, so only this id-less screen reacts to the next
    // lifecycle changes.
    show(waitingRoom(time->now(), std::nullopt));
    lifecycle->set(AppLifecycleState::resumed);
    lifecycle->set(AppLifecycleState::paused);
    EXPECT_TRUE(cancelled.isEmpty());
    EXPECT_EQ(leaves, 3);
}

TEST_F(LobbyScreensTest, MatchFoundAvatarsAndTheirGlowBreatheWithThePulse)
{
    auto *screen = matchFound(QStringLiteral("raduza_dired"), QStringLiteral("m-pulse"));
    show(screen);
    auto *pulse = screen->findChild<QVariantAnimation *>();
    ASSERT_TRUE(pulse);
    // Pausing the animation lets setCurrentTime pin the pulse to an exact point in its cycle.
    pulse->pause();
    const LobbyVersusRow *row = screen->findChild<LobbyVersusRow *>();
    ASSERT_TRUE(row);
    pulse->setCurrentTime(0);
    ASSERT_TRUE(row->ownAvatar()->glow());
    const AvatarGlow rest = *row->ownAvatar()->glow();
    const int restWidth = row->ownAvatar()->width();
    EXPECT_GT(rest.spread, 0);
    // At rest the glow's blur is four times its spread.
    EXPECT_DOUBLE_EQ(rest.blur, 4 * rest.spread) << "blur 20 and spread 5, or 40 and 10 on a tablet";
    pulse->setCurrentTime(500); // the top of the breath: 1.15
    const AvatarGlow top = *row->ownAvatar()->glow();
    EXPECT_NEAR(top.blur, rest.blur * 1.15, 1e-9);
    EXPECT_NEAR(top.spread, rest.spread * 1.15, 1e-9);
    EXPECT_GT(row->ownAvatar()->width(), restWidth);
    // The opponent's glow matches the own avatar's blur and spread at the same moment and differs
    // only in colour.
    EXPECT_EQ(*row->opponentAvatar()->glow(), (AvatarGlow{row->opponentAvatar()->glow()->color, top.blur, top.spread}));
    EXPECT_NE(row->opponentAvatar()->glow()->color, top.color) << "each in its player's colour";
    window.reset();
}

TEST_F(LobbyScreensTest, MatchFoundWithoutMatchIdOpensTheGameAtOnceWithAWholeSeed)
{
    // A seed of 2^40 does not fit 32 bits, so it proves the whole 64-bit value reaches the route
    // extras.
    show(matchFound(QStringLiteral("raduza_dired"), std::nullopt, qint64(1) << 40));
    ASSERT_EQ(replaced.size(), 1);
    // The route uses the game type with its underscore turned into a hyphen.
    EXPECT_EQ(replaced.first().first, QStringLiteral("/game/raduza-dired/multiplayer"));
    EXPECT_EQ(replaced.first().second.value(QStringLiteral("seed")).toLongLong(), qint64(1) << 40);
    EXPECT_EQ(replaced.first().second.value(QStringLiteral("opponentName")).toString(), QStringLiteral("Ana"));
    EXPECT_FALSE(replaced.first().second.contains(QStringLiteral("matchId")));
    // With no match id the screen skips the handshake entirely, so the server never gets an
    // acknowledgement.
    EXPECT_TRUE(envelopeEvents(QStringLiteral("match_ready_ack")).isEmpty());
}

TEST_F(LobbyScreensTest, MatchFoundOpensTheGameOnItsStartEventOrShowsWhyItCouldNot)
{
    const struct {
        const char *name;
        const char *gameType;
        const char *event;       // none: the server stays silent
        const char *reason;
        bool connected;
        const char *route;       // the game opened, or none
        const char *message;     // the failure shown, or none
        const char *icon;
        const char *menu;
    } cases[] = {
        {"duel-started", "raduza_dired", "ninja:match_found", nullptr, true, "/game/raduza-dired/multiplayer", nullptr, nullptr, nullptr},
        {"race-started", "speed_race", "race:race_started", nullptr, true, "/game/maths-challenge/race", nullptr, nullptr, nullptr},
        {"peer-left", "raduza_dired", "match_aborted", "peer_left", true, nullptr, "Ana left before the match started.", "personOff",
         "/game/raduza-dired"},
        {"algebra", "speed_race", "match_aborted", "algebra_not_available", true, nullptr,
         "Algebra races are for Challenger and Master players. Try an Arithmetic race.", "errorOutline", "/game/maths-challenge"},
        {"no-problems", "speed_race", "match_aborted", "no_problems", true, nullptr, "Couldn't start the match. Try again.",
         "errorOutline", "/game/maths-challenge"},
        {"ack-timeout", "raduza_dired", "match_aborted", "ack_timeout", true, nullptr,
         "Ana couldn't join the match. Try again in a moment.", "personOff", "/game/raduza-dired"},
        {"silent-connected", "raduza_dired", nullptr, nullptr, true, nullptr, "Ana couldn't join the match. Try again in a moment.",
         "personOff", "/game/raduza-dired"},
        {"silent-offline", "speed_race", nullptr, nullptr, false, nullptr, "You're offline. Check your connection and try again.",
         "wifiOff", "/game/maths-challenge"},
        {"unknown-type", "chess", "ninja:match_found", nullptr, true, nullptr, "Something went wrong. The match wasn't counted.",
         "errorOutline", "/game/maths-challenge"},
    };
    // Counts cases: it names each match id (m1, m2, ...) and is the expected total of
    // acknowledgements, since they accumulate on the fake server across cases.
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        replaced.clear();
        wentTo.clear();
        connected = c.connected;
        const QString matchId = QStringLiteral("m%1").arg(++number);
        auto *screen = matchFound(QString::fromLatin1(c.gameType), matchId, 77);
        show(screen);
        // The case proceeds only once this screen has sent its acknowledgement for its own match
        // id.
        ASSERT_TRUE(waitUntil([&] { return envelopeEvents(QStringLiteral("match_ready_ack")).size() == number; }));
        // The page refuses back while it waits.
        EXPECT_FALSE(screen->onPopAttempt());
        if (number == 1)
            picture(QStringLiteral("game-match-found"), QStringLiteral("waiting"));

        if (c.event) {
            QJsonObject data{{QStringLiteral("matchId"), matchId}};
            if (c.reason)
                data.insert(QStringLiteral("reason"), QString::fromLatin1(c.reason));
            server.sendEvent(QString::fromLatin1(c.event), data);
        } else {
            // Silent cases run the gate's handshake timeout out on fake time; whether that shows
            // "couldn't join" or "offline" depends on connected.
            time->advance(MatchStartGate::handshakeTimeout);
        }
        // Either a route was replaced or a failure was set; the assertions below decide which was
        // expected.
        ASSERT_TRUE(waitUntil([&] { return !replaced.isEmpty() || screen->failure().has_value(); }));
        if (c.route) {
            ASSERT_EQ(replaced.size(), 1);
            EXPECT_EQ(replaced.first().first, QString::fromLatin1(c.route));
            EXPECT_EQ(replaced.first().second,
                      (QVariantMap{{QStringLiteral("seed"), QVariant::fromValue<qlonglong>(77)},
                                   {QStringLiteral("matchId"), matchId},
                                   {QStringLiteral("opponentName"), QStringLiteral("Ana")}}));
            // A started match has no failed view to check, so the rest of the loop is skipped.
            continue;
        }
        EXPECT_TRUE(replaced.isEmpty());
        MatchStartFailedView *failed = screen->failedView();
        ASSERT_TRUE(failed);
        EXPECT_EQ(failed->messageView()->text(), QString::fromLatin1(c.message));
        EXPECT_EQ(failed->icon()->objectName(), QString::fromLatin1(c.icon));
        // The icon is hidden from accessibility, and the message is instead announced once through
        // its live region.
        EXPECT_TRUE(KitAccessibility::isHidden(failed->icon())) << "its code name is never read out";
        EXPECT_EQ(LiveRegion::announced(failed->messageView()), QStringList{QString::fromLatin1(c.message)});
        // Forgotten: a later "match_ready" for the id starts afresh.
        EXPECT_FALSE(gate->holds(matchId));
        // After a failure back is allowed again, unlike while waiting.
        EXPECT_TRUE(screen->onPopAttempt());
        picture(QStringLiteral("game-match-found"), QStringLiteral("failed-") + QString::fromLatin1(c.name));
        failed->backButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(failed->backButton(), Qt::Key_Return);
        // Leaving the failed view goes to the game's menu, which the table picks per game type;
        // the unknown "chess" type falls back to the maths menu.
        EXPECT_EQ(wentTo, QStringList{QString::fromLatin1(c.menu)});
    }
    window.reset();
    // Flushing after the window is gone lets any work it left pending on fake time run out before
    // the fixture tears down.
    FakeTime::flush();
}

TEST(MatchStartFailedViewTexts, NameTheOpponentOrFallBack)
{
    // With no opponent name, opponentLeft falls back to "Your opponent".
    EXPECT_EQ(MatchStartFailedView::message(MatchStartError::opponentLeft, std::nullopt),
              QStringLiteral("Your opponent left before the match started."));
    // serverRestart ignores the name it is given.
    EXPECT_EQ(MatchStartFailedView::message(MatchStartError::serverRestart, QStringLiteral("Ana")),
              QStringLiteral("The match was interrupted. It wasn't counted."));
    int clicks = 0;
    // The view is built on its own, without the fixture, with a callback that only counts clicks.
    MatchStartFailedView view(MatchStartError::offline, std::nullopt, [&] { ++clicks; });
    EXPECT_EQ(view.backButton()->accessibleName(), QStringLiteral("Back to menu"));
    QTest::mouseClick(view.backButton(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}
