#include "app/shell/startup/my_app.h"
#include "app/core/config/asset_images.h"
#include "app/core/db/app_database.h"
#include "app/core/db/daos/ninja_dao.h"
#include "app/core/db/daos/streak_dao.h"
#include "app/core/providers/audio_service_provider.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/play_recorder_provider.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/routing/page_transition.h"
#include "app/shared/routing/route_page.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/features/games/raduza_dired/presentation/game/number_ninja_game.h"
#include "app/features/games/raduza_dired/presentation/providers/number_ninja_providers.h"
#include "app/features/games/raduza_dired/presentation/screens/number_ninja_home_screen.h"
#include "app/features/games/raduza_dired/presentation/screens/number_ninja_solo_screen.h"
#include "app/features/games/raduza_dired/presentation/widgets/answer_button.h"
#include "app/features/games/raduza_dired/presentation/widgets/answers_overlay.h"
#include "app/features/games/raduza_dired/presentation/widgets/difficulty_selector_modal.h"
#include "app/features/games/raduza_dired/presentation/widgets/game_modes_grid.h"
#include "app/features/games/raduza_dired/presentation/widgets/game_over_overlay.h"
#include "app/features/games/raduza_dired/presentation/widgets/ninja_backdrop.h"
#include "app/features/games/raduza_dired/presentation/widgets/ninja_rules_scroll.h"
#include "app/shared/widgets/painting/decorative_scroll.h"
#include <QSequentialAnimationGroup>
#include "app/features/games/raduza_dired/presentation/widgets/trophy_completion_overlay.h"
#include "app/shared/widgets/game/game_view.h"
#include "app/shell/screens/splash_animation_complete_provider.h"
#include "app/shell/screens/splash_screen.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/game/game_sliver_header_delegate.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/modals/confirm_dialog.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "app/shared/widgets/modals/overlay_modal.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/counting_play_recorder.h"
#include "tests/support/recording_audio.h"
#include "tests/support/run_task.h"
#include "tests/support/screen_harness.h"
#include "app/core/db/tables/ninja_progress_companion.h"
#include "app/core/db/tables/ninja_progress_data.h"

#include <QDeadlineTimer>
#include <QPixmapCache>
#include <QPainter>
#include "app/shared/widgets/navigation/app_header_button.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <ranges>
#include <QDir>
#include <QVariantAnimation>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The real root view in a window over the shell's test container, a temporary database, recorded audio and
// a counted sync request; a signed-in learner past the splash.
struct NinjaHarness : ScreenRoot {
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("db.sqlite")));
    std::shared_ptr<RecordingAudio> audio = std::make_shared<RecordingAudio>();
    std::shared_ptr<CountingPlayRecorder> recorder = std::make_shared<CountingPlayRecorder>();
    ShellContext context;

    explicit NinjaHarness(QSize size)
        : context(QStringLiteral("http://127.0.0.1:1"),
                  {overrideWithValue(isClassroomWorkstationProvider, AsyncValue<bool>::data(true)),
                   overrideWithValue(databaseProvider, database),
                   overrideWithValue(audioServiceProvider, std::shared_ptr<AudioService>(audio)),
                   overrideWithValue(playRecorderProvider, std::shared_ptr<PlayRecorder>(recorder))})
    {
        recorder->streak = std::make_shared<StreakService>(database, context.time);
        context.setSession(SessionStatus::ready);
        openRootView(context.container, size);
        FakeTime::flush();
        // Past the splash, as the learner is when the home card is clicked.
        context.time->advance(SplashScreen::startDelay);
        if (auto *splash = qobject_cast<SplashScreen *>(topScreen()))
            splash->animation()->setCurrentTime(2500);
        FakeTime::flush();
    }
    ~NinjaHarness() { closeRoot(); }

    // Goes to `location` and lets its page transition finish.
    void go(const QString &location)
    {
        router->go(location);
        finishTransition();
    }
    void finishTransition()
    {
        QCoreApplication::processEvents();
        if (PageTransition *fade = router->currentTransition())
            fade->animation()->setCurrentTime(fade->animation()->duration());
        // The finished fade goes by deleteLater, and its last picture must not hide the live page.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    template <typename T>
    T *top() const
    {
        return topScreenAs<T>();
    }
    void click(QWidget *w)
    {
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->isVisible());
        ScreenRoot::click(w);
    }
    void save(const QString &route, const QString &state)
    {
        QCoreApplication::processEvents();
        saveScreen(window, screenFile(route, state, window));
    }
    void advance(std::chrono::milliseconds by) { context.time->advance(by); }
    NinjaProgressData row()
    {
        NinjaDao dao(*database);
        return runTask(dao.getNinjaProgress());
    }
};

// Finishes an entering modal's animation.
void settleModal()
{
    if (auto *modal = ContextExtensions::currentModal())
        modal->animation()->setCurrentTime(modal->animation()->duration());
}

const QString kRoute = QStringLiteral("game-raduza-dired");
const QString kSoloRoute = QStringLiteral("game-raduza-dired-solo");

// Opens the home, the picker and "Advanced"; returns the solo screen once its countdown runs.
NumberNinjaSoloScreen *openHardSolo(NinjaHarness &h, bool savePictures)
{
    h.go(QStringLiteral("/game/raduza-dired"));
    auto *home = h.top<NumberNinjaHomeScreen>();
    EXPECT_TRUE(home);
    if (!home)
        return nullptr;
    if (savePictures) {
        auto *unroll = home->rules()->scroll()->animation();
        unroll->setCurrentTime(unroll->totalDuration());
        h.save(kRoute, QStringLiteral("home"));
    }
    h.click(home->modes()->soloTile());
    auto *picker = h.window.findChild<DifficultySelectorModal *>();
    EXPECT_TRUE(picker);
    if (!picker)
        return nullptr;
    picker->modal()->animation()->setCurrentTime(DifficultySelectorModal::kAnimationMs);
    if (savePictures)
        h.save(kRoute, QStringLiteral("picker-card"));
    h.click(picker->choice(2));
    EXPECT_FALSE(h.window.findChild<DifficultySelectorModal *>()) << "the picker closed first";
    h.finishTransition();
    auto *solo = h.top<NumberNinjaSoloScreen>();
    EXPECT_TRUE(solo);
    if (!solo)
        return nullptr;
    EXPECT_EQ(solo->difficulty(), GameDifficulty::hard);
    // The tuning lookup runs after the first frame; the countdown starts when it is back.
    h.advance(1ms);
    EXPECT_TRUE(waitUntil([&] { return solo->isCountdownRunning(); }));
    return solo;
}

// Clicks the button that answers the oldest block; false when no row is shown.
bool clickCorrect(NinjaHarness &h, NumberNinjaSoloScreen *solo)
{
    auto *answers = qobject_cast<AnswersOverlay *>(solo->gameView()->overlay(QStringLiteral("Answers")));
    if (!answers || answers->buttons().isEmpty() || solo->game()->fallingBlocks().empty())
        return false;
    const double answer = solo->game()->fallingBlocks().front()->expression.answer;
    for (AnswerButton *b : answers->buttons()) {
        if (b->value() == answer) {
            h.click(b);
            return true;
        }
    }
    return false;
}

} // namespace

TEST(NumberNinjaScreens, HomeToHardSoloPlayedToItsEndThenReplayAndForfeit)
{
    NinjaHarness h(QSize(1280, 720));
    NumberNinjaSoloScreen *solo = openHardSolo(h, true);
    ASSERT_TRUE(solo);
    NumberNinjaGame *game = solo->game();
    EXPECT_EQ(h.audio->calls.filter(QStringLiteral("music piano.mp3")).size(), 1);

    // No block falls during the countdown.
    h.advance(1000ms);
    EXPECT_EQ(solo->countdownValue(), 2);
    h.save(kSoloRoute, QStringLiteral("countdown"));
    h.advance(1900ms);
    EXPECT_TRUE(game->blocks().empty());
    EXPECT_EQ(game->session().status, GameStatus::ready);
    h.advance(200ms);
    ASSERT_FALSE(solo->isCountdownShowing());
    EXPECT_EQ(game->session().status, GameStatus::playing);

    // Two answers by clicking the real buttons, then the blocks are left to land until the lives run out.
    int answered = 0;
    for (int i = 0; i < 200 && answered < 2; ++i) {
        h.advance(100ms);
        if (clickCorrect(h, solo))
            ++answered;
    }
    ASSERT_EQ(answered, 2);
    for (int i = 0; i < 100 && (game->fallingBlocks().empty() || game->fallingBlocks().front()->position.y() < 200); ++i)
        h.advance(50ms);
    h.save(kSoloRoute, QStringLiteral("play"));
    EXPECT_GT(game->session().score, 0);
    for (int i = 0; i < 400 && game->session().status == GameStatus::playing; ++i)
        h.advance(100ms);
    FakeTime::flush();
    ASSERT_EQ(game->session().status, GameStatus::gameOver);
    auto *over = qobject_cast<GameOverOverlay *>(solo->endOverlay());
    ASSERT_TRUE(over) << "lives ran out";
    const int score = game->session().score;
    ASSERT_TRUE(waitUntil([&] { return h.recorder->syncs == 1; }));
    EXPECT_EQ(h.row().totalXp, score);
    StreakDao streaks(*h.database);
    EXPECT_TRUE(runTask(streaks.getDailyStreak()).playedDates.contains(QStringLiteral("2026-03-02")));
    h.save(kSoloRoute, QStringLiteral("game-over"));

    // Replay: a fresh countdown; the last run's blocks burst when it ends.
    const auto leftOver = game->fallingBlocks().size();
    h.click(over->replayButton());
    FakeTime::flush();
    EXPECT_FALSE(solo->endOverlay());
    EXPECT_TRUE(solo->isCountdownShowing());
    EXPECT_EQ(game->fallingBlocks().size(), leftOver);
    h.advance(3000ms);
    EXPECT_FALSE(solo->isCountdownShowing());
    EXPECT_EQ(solo->effectCount(), static_cast<int>(leftOver));

    // A back request (the mouse's back button, as on the desktop there is no back control) asks first;
    // Cancel plays on.
    h.advance(500ms);
    QTest::mouseClick(solo, Qt::BackButton, Qt::NoModifier, solo->rect().center());
    ASSERT_TRUE(ContextExtensions::currentModal()) << "the back button reached the router";
    auto *dialog = qobject_cast<ConfirmDialog *>(ContextExtensions::currentModal()->child());
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(game->loop().isPaused());
    settleModal();
    h.save(kSoloRoute, QStringLiteral("forfeit"));
    h.click(dialog->cancelButton());
    EXPECT_FALSE(ContextExtensions::currentModal());
    EXPECT_FALSE(game->loop().isPaused());
    // Alt+Left is the same request; Quit leaves for the home and records nothing. A play page has no control
    // that keeps the keyboard, so the key reaches the window that holds the root view.
    ASSERT_NE(solo->window(), static_cast<QWidget *>(h.app));
    QTest::keyClick(solo->window(), Qt::Key_Left, Qt::AltModifier);
    ASSERT_TRUE(ContextExtensions::currentModal()) << "Alt+Left reached the router";
    dialog = qobject_cast<ConfirmDialog *>(ContextExtensions::currentModal()->child());
    ASSERT_TRUE(dialog);
    settleModal();
    h.click(dialog->confirmButton());
    FakeTime::flush();
    EXPECT_TRUE(h.top<NumberNinjaHomeScreen>());
    EXPECT_EQ(h.recorder->syncs, 1);
    EXPECT_EQ(h.row().totalXp, score);
    EXPECT_TRUE(h.audio->calls.endsWith(QStringLiteral("stop")));
}

TEST(NumberNinjaScreens, ARunThatLastsItsMinuteIsAClearedChallenge)
{
    NinjaHarness h(QSize(1280, 720));
    NumberNinjaSoloScreen *solo = openHardSolo(h, false);
    ASSERT_TRUE(solo);
    h.advance(3100ms);
    // One answer by click, then the clock is moved near its end (as a long run would be) and played out.
    for (int i = 0; i < 100 && !clickCorrect(h, solo); ++i)
        h.advance(100ms);
    NumberNinjaGame *game = solo->game();
    game->setSession(game->session().copyWith({.timeLeft = 2.0}));
    for (int i = 0; i < 200 && solo->game()->session().status == GameStatus::playing; ++i) {
        h.advance(100ms);
        clickCorrect(h, solo);
    }
    FakeTime::flush();
    auto *cleared = qobject_cast<TrophyCompletionOverlay *>(solo->endOverlay());
    ASSERT_TRUE(cleared);
    EXPECT_EQ(solo->game()->session().lives, 3);
    cleared->entrance()->setCurrentTime(TrophyCompletionOverlay::kEntranceMs);
    h.advance(300ms);
    h.save(kSoloRoute, QStringLiteral("challenge-cleared"));
    // Back to the lobby without a picker.
    h.click(cleared->lobbyButton());
    FakeTime::flush();
    EXPECT_TRUE(h.top<NumberNinjaHomeScreen>());
    EXPECT_FALSE(h.window.findChild<DifficultySelectorModal *>());
}

TEST(NumberNinjaScreens, PickerIsACardFrom600AndASheetBelowAndClosesWithoutOpening)
{
    // At the smallest scale (0.85) 510 pixels are 600 design units and 509 just below.
    for (const auto &[pixels, designWidth, sheet] : {std::tuple{510, 600, false}, std::tuple{509, 599, true}}) {
        NinjaHarness h(QSize(pixels, 700));
        h.go(QStringLiteral("/game/raduza-dired"));
        auto *home = h.top<NumberNinjaHomeScreen>();
        ASSERT_TRUE(home);
        for (const bool byClose : {true, false}) {
            h.click(home->modes()->soloTile());
            auto *picker = h.window.findChild<DifficultySelectorModal *>();
            ASSERT_TRUE(picker);
            EXPECT_EQ(picker->isSheet(), sheet);
            picker->modal()->animation()->setCurrentTime(DifficultySelectorModal::kAnimationMs);
            if (byClose) {
                h.save(kRoute, sheet ? QStringLiteral("picker-sheet") : QStringLiteral("picker-card"));
                h.click(picker->closeButton());
            } else {
                clickInWindow(&h.window, QPoint(5, 5)); // outside the picker: its exit plays, then it goes
            }
            EXPECT_TRUE(waitUntil([&] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return !h.window.findChild<DifficultySelectorModal *>();
            }));
            EXPECT_TRUE(h.top<NumberNinjaHomeScreen>());
            EXPECT_EQ(h.router->navigator()->routeCount(), 1);
        }
        EXPECT_NEAR(ResponsiveLayout::windowWidth(home), designWidth, 1.5);
    }
}

// The home reached by `go`: no native scroll bar, the picker over the home page blurred and dimmed (not a flat
// colour), and the header's back button goes home since nothing lies below.
TEST(NumberNinjaScreens, HomeReachedDirectlyShowsItsPageBehindThePickerAndGoesBack)
{
    NinjaHarness h(QSize(1280, 720));
    h.go(QStringLiteral("/game/raduza-dired"));
    auto *home = h.top<NumberNinjaHomeScreen>();
    ASSERT_TRUE(home);
    auto *scroll = home->findChild<QScrollArea *>();
    ASSERT_TRUE(scroll);
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());

    h.click(home->modes()->soloTile());
    auto *picker = h.window.findChild<DifficultySelectorModal *>();
    ASSERT_TRUE(picker);
    picker->modal()->animation()->setCurrentTime(DifficultySelectorModal::kAnimationMs);
    h.save(kRoute, QStringLiteral("picker-over-home"));
    const QImage shot = h.window.grab().toImage();
    QSet<QRgb> colours;
    for (int x = 0; x < shot.width(); x += 8)
        for (int y = 0; y < picker->mapTo(&h.window, QPoint(0, 0)).y(); y += 8)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 20) << "the home page shows behind the picker";
    h.click(picker->closeButton());
    EXPECT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !h.window.findChild<DifficultySelectorModal *>();
    }));

    h.click(home->header()->backButton());
    h.finishTransition();
    EXPECT_EQ(h.router->currentLocation(), QStringLiteral("/"));
}

TEST(NumberNinjaScreens, TheStreakFigureFollowsTheStoredRow)
{
    NinjaHarness h(QSize(1280, 720));
    h.go(QStringLiteral("/game/raduza-dired"));
    auto *home = h.top<NumberNinjaHomeScreen>();
    ASSERT_TRUE(home);
    ASSERT_TRUE(waitUntil([&] { return home->header()->chipLabel() == QStringLiteral("0"); }));
    NinjaDao dao(*h.database);
    NinjaProgressCompanion changes;
    changes.highestStreak = 12;
    runTask(dao.updateNinjaProgress(changes));
    EXPECT_TRUE(waitUntil([&] { return home->header()->chipLabel() == QStringLiteral("12"); }));
    // The figure is the best run of answers, not days in a row.
    EXPECT_EQ(home->header()->chip()->accessibleName(), QStringLiteral("Best streak: 12"));
}

// The game's backdrop keeps the night sky only at the size it covers: the full-size original (8 MB decoded)
// is neither kept by the backdrop nor left in the shared picture cache, and the cover is the very picture the
// original scaled gives.
TEST(NumberNinjaScreens, TheBackdropKeepsOnlyItsCover)
{
    QPixmapCache::clear();
    NinjaBackdrop backdrop;
    for (const QSize size : {QSize(683, 400), QSize(500, 600)}) {
        backdrop.resize(size);
        QImage painted(size, QImage::Format_ARGB32_Premultiplied);
        backdrop.render(&painted, QPoint(), QRegion(), QWidget::RenderFlags());
        EXPECT_FALSE(AssetImages::cachedAssets().contains(AssetImages::ninjaNumberBackground)) << "the original is not kept";

        const QPixmap original = AssetImages::pixmap(AssetImages::ninjaNumberBackground);
        const QPixmap cover = original.scaled(original.size().scaled(size, Qt::KeepAspectRatioByExpanding),
                                              Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QImage expected(size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::black);
        {
            QPainter p(&expected);
            p.drawPixmap((size.width() - cover.width()) / 2, (size.height() - cover.height()) / 2, cover);
        }
        EXPECT_EQ(painted, expected);
        AssetImages::release(AssetImages::ninjaNumberBackground);
    }
}
