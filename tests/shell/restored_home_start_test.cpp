#include "app/core/config/app_config.h"
#include "app/core/db/app_database.h"
#include "app/core/db/daos/user_dao.h"
#include "app/core/db/db_session.h"
#include "app/core/db/tables/users_companion.h"
#include "app/core/desktop/desktop_window.h"
#include "app/core/managers/token_manager.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/provider_scope.h"
#include "app/core/utils/app_logger.h"
#include "app/features/home/presentation/screens/home_screen.h"
#include "app/features/home/presentation/widgets/competitions_card.h"
#include "app/features/home/presentation/widgets/fire_text.h"
#include "app/features/home/presentation/widgets/fun_games_section.h"
#include "app/features/home/presentation/widgets/home_greeting_header.h"
#include "app/features/home/presentation/widgets/home_view.h"
#include "app/features/home/presentation/widgets/streak_card.h"
#include "app/features/home/presentation/widgets/streak_section.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/routing/route_page.h"
#include "app/shared/routing/router_provider.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/shell/screens/splash_screen.h"
#include "app/shell/startup/bootstrap.h"
#include "app/shell/session/student_session_preflight.h"
#include "tests/support/build_paths.h"
#include "tests/shell/program_run_hooks.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/fake_time.h"
#include "tests/support/local_env.h"
#include "tests/support/log_capture.h"
#include "tests/support/memory_key_store.h"
#include "tests/support/run_task.h"
#include "tests/support/widget_test_helpers.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMovie>
#include <QScreen>
#include <QTemporaryDir>
#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace {

const QString restoredPupilId = QStringLiteral("p-ada");

// The pupil's profile as the back end keeps it, the same as the users row the last run left.
QJsonObject restoredPupilProfile()
{
    return QJsonObject{{"id", restoredPupilId},
                       {"displayName", "Ada Lee"},
                       {"avatarKey", "avatar_4"},
                       {"registrationStatus", "completed"},
                       {"institution", QJsonObject{{"id", "s-maple"}, {"name", "Maple School"}, {"code", "MPL"}, {"role", "student"}}}};
}

// Five competitions open to the pupil and not yet played.
QJsonObject fiveLiveCompetitions(const QDateTime &now)
{
    QJsonArray quizzes;
    for (int i = 1; i <= 5; ++i)
        quizzes.append(QJsonObject{{"id", QStringLiteral("cup-%1").arg(i)},
                                   {"title", QStringLiteral("Cup %1").arg(i)},
                                   {"type", "GLOBAL"},
                                   {"status", "ACTIVE"},
                                   {"startAt", now.addSecs(-3600).toString(Qt::ISODate)},
                                   {"closeAt", now.addSecs(86400).toString(Qt::ISODate)},
                                   {"graceEndAt", now.addSecs(90000).toString(Qt::ISODate)},
                                   {"durationMinutes", 10},
                                   {"hasAttempted", false}});
    return QJsonObject{{"quizzes", quizzes}};
}

// One frame the window painted, and what stood in front in it.
struct RestoredStartFrame {
    QImage picture;
    bool homeInFront = false; // the home shell shown and the splash gone
    bool streakKnown = false;
    int liveCount = -1;
    QString badge;
};

// Every frame the window paints, caught where its repaint runs. Endless decoration (the flame, the games' pill
// sweep) is held still before each frame, so two frames of one settled page are the same picture.
class RestoredStartFrames : public QObject {
public:
    explicit RestoredStartFrames(QWidget *window) : m_window(window) { QCoreApplication::instance()->installEventFilter(this); }
    ~RestoredStartFrames() override { QCoreApplication::instance()->removeEventFilter(this); }

    const QList<RestoredStartFrame> &frames() const { return m_frames; }
    const RestoredStartFrame *firstHomeFrame() const
    {
        for (const RestoredStartFrame &f : m_frames)
            if (f.homeInFront)
                return &f;
        return nullptr;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || event->type() != QEvent::UpdateRequest || m_inFrame)
            return false;
        for (QLabel *label : m_window->findChildren<QLabel *>())
            if (label->movie() && label->movie()->state() != QMovie::Paused) {
                label->movie()->setPaused(true);
                label->movie()->jumpToFrame(0);
            }
        for (FunGamesSection *games : m_window->findChildren<FunGamesSection *>())
            if (games->pillSweep()->state() == QAbstractAnimation::Running)
                games->pillSweep()->setCurrentTime(games->pillSweep()->totalDuration());
        m_inFrame = true;
        QCoreApplication::sendEvent(watched, event);
        m_inFrame = false;
        RestoredStartFrame frame;
        frame.picture = m_window->screen()->grabWindow(m_window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        bool splashShown = false;
        for (SplashScreen *splash : m_window->findChildren<SplashScreen *>())
            splashShown = splashShown || splash->isVisible();
        auto *home = m_window->findChild<HomeScreen *>();
        auto *view = home ? qobject_cast<HomeView *>(home->tabView()) : nullptr;
        frame.homeInFront = view && view->isVisible() && !splashShown;
        if (frame.homeInFront) {
            frame.streakKnown = view->streakSection() && view->streakSection()->card()->isFigureKnown();
            if (CompetitionsCard *card = view->competitionsCard()) {
                frame.liveCount = card->liveCount();
                frame.badge = card->badgeText();
            }
        }
        m_frames << frame;
        return true;
    }

private:
    QWidget *m_window;
    QList<RestoredStartFrame> m_frames;
    bool m_inFrame = false;
};

// The window the start finds: the screen's work area, and the bounds the last run stored (none: the default
// window, centred).
struct RestoredStartWindow {
    const char *name;
    QSize size;
    QRectF workArea;
    bool stored;
};

void PrintTo(const RestoredStartWindow &w, std::ostream *os) { *os << w.name; }

// Pixels of `a` that differ from `b` by more than 2 in a channel.
int restoredStartChangedPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int changed = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *ra = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(qRed(ra[x]) - qRed(rb[x])) > 2 || std::abs(qGreen(ra[x]) - qGreen(rb[x])) > 2 ||
                std::abs(qBlue(ra[x]) - qBlue(rb[x])) > 2)
                ++changed;
    }
    return changed;
}

// The second start of a pupil on a 1366 x 768 screen, as the program makes it: the real bootstrap and root view,
// the database file the last run left (read on its own thread), the key store holding the pupil's session and
// the fake back end on 127.0.0.1; the window as the learner left it or at its default size.
class RestoredHomeStartTest : public ::testing::TestWithParam<RestoredStartWindow> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(useProgramEnvFile(dir.path(), backend.baseUrl()));
        backend.on(QStringLiteral("GET"), QStringLiteral("/sync/snapshot"), FakeReply::json(200, QJsonObject{{"user", restoredPupilProfile()}}));
        backend.on(QStringLiteral("GET"), QStringLiteral("/quiz/v2/catalog"), FakeReply::json(200, fiveLiveCompetitions(time->now().toUTC())));
        backend.setFallback([](const RecordedRequest &) { return FakeReply::json(200, QJsonObject{}); });

        // What the last run left: the pupil's session, the preferences and the database with the pupil's row,
        // XP and played days.
        PreferencesStore earlier(dir.filePath(QStringLiteral("preferences.json")));
        earlier.setBool(kInstallMarkerKey, true);
        earlier.setBool(QStringLiteral("has_completed_onboarding"), true);
        if (GetParam().stored)
            earlier.setString(windowBoundsKey, QStringLiteral("0,0,%1,%2").arg(GetParam().size.width()).arg(GetParam().size.height()));
        ASSERT_TRUE(keys->write(TokenManager::kSessionKey,
                                QStringLiteral(R"({"token":"t-ada","userId":"%1","exp":4102444800})").arg(restoredPupilId)));
        AppDatabase database(dir.filePath(QStringLiteral("db.sqlite")));
        UsersCompanion row = UsersCompanion::insert(restoredPupilId, QString(), QStringLiteral("Ada Lee"));
        row.avatarKey = std::optional<QString>(QStringLiteral("avatar_4"));
        row.registrationStatus = std::optional<QString>(QStringLiteral("completed"));
        row.institutionId = std::optional<QString>(QStringLiteral("s-maple"));
        row.institutionName = std::optional<QString>(QStringLiteral("Maple School"));
        row.institutionCode = std::optional<QString>(QStringLiteral("MPL"));
        row.institutionRole = std::optional<QString>(QStringLiteral("student"));
        runTask(database.userDao().upsertUser(row));
        runTask(database.run([](DbSession &s) {
            s.execute(QStringLiteral("UPDATE maths_progress SET total_xp = 252"), {}, {QStringLiteral("maths_progress")});
            s.execute(QStringLiteral(R"(UPDATE daily_streak SET played_dates = '["2026-02-28","2026-03-01"]')"), {},
                      {QStringLiteral("daily_streak")});
        }));
        runTask(database.close());
    }
    void TearDown() override
    {
        host.reset();
        endProgramRun();
    }

    ProviderContainer &start()
    {
        BootstrapHooks hooks = programRunHooks(dir.path(), backend.baseUrl(), keys, time);
        // The window is placed on the screen the learner has.
        hooks.setUpDesktopWindow = [area = GetParam().workArea](QWidget *window, std::shared_ptr<PreferencesStore> preferences) {
            ::setUpDesktopWindow(window, std::move(preferences), {area});
        };
        host = std::make_unique<QWidget>();
        bootstrap(host.get(), hooks);
        EXPECT_TRUE(waitUntil([&] { return host->findChild<ProviderScope *>() != nullptr; })) << LogCapture::dump().toStdString();
        return host->findChild<ProviderScope *>()->container();
    }

    QTemporaryDir dir;
    FakeHttpServer backend;
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<MemoryKeyStore> keys = std::make_shared<MemoryKeyStore>();
    std::unique_ptr<QWidget> host;
};

} // namespace

// The first frame that shows the home is the frame it keeps: the streak card with its figure and week, the
// competitions card with its badge, every part at the size and place it keeps (the splash stays until then).
TEST_P(RestoredHomeStartTest, TheHomesFirstFrameIsItsSettledFrame)
{
    ProviderContainer &c = start();
    ASSERT_EQ(host->size(), GetParam().size);
    RestoredStartFrames frames(host.get());
    const std::shared_ptr<AppRouter> router = c.read(routerProvider);
    time->advance(SplashScreen::startDelay);
    auto *page = qobject_cast<RoutePage *>(router->navigator()->topRoute()->view());
    auto *splash = page ? qobject_cast<SplashScreen *>(page->screen()) : nullptr;
    ASSERT_TRUE(splash);
    splash->animation()->setCurrentTime(SplashScreen::animationLength.count());
    ASSERT_TRUE(waitUntil([&] {
        FakeTime::flush();
        return frames.firstHomeFrame() != nullptr;
    })) << router->currentLocation().toStdString() << "\n" << LogCapture::dump().toStdString();

    // Settled: every figure in, and the frames after it the same.
    auto *home = host->findChild<HomeScreen *>();
    ASSERT_TRUE(home);
    ASSERT_TRUE(waitUntil([&] {
        FakeTime::flush();
        auto *view = qobject_cast<HomeView *>(home->tabView());
        return view && view->isContentKnown() && view->competitionsCard()->liveCount() == 5;
    }));
    for (int i = 0; i < 3; ++i) {
        const qsizetype painted = frames.frames().size();
        host->update();
        ASSERT_TRUE(waitUntil([&] { return frames.frames().size() > painted; }));
    }
    const RestoredStartFrame first = *frames.firstHomeFrame();
    const RestoredStartFrame settled = frames.frames().last();
    const QString size = QStringLiteral("%1x%2").arg(GetParam().size.width()).arg(GetParam().size.height());
    QDir().mkpath(buildPath(QStringLiteral("screens")));
    first.picture.save(buildPath(QStringLiteral("screens/restored-start-first-home-frame-%1.png").arg(size)));
    settled.picture.save(buildPath(QStringLiteral("screens/restored-start-settled-%1.png").arg(size)));
    EXPECT_TRUE(first.streakKnown) << "the first frame shows the streak card empty";
    EXPECT_EQ(first.liveCount, 5) << "the first frame shows the competitions card without its badge";
    EXPECT_EQ(first.badge, QStringLiteral("5 LIVE NOW"));
    EXPECT_EQ(restoredStartChangedPixels(first.picture, settled.picture), 0) << "the first home frame is not the settled one";
}

// 1366 x 749 is the window that fills a 1366 x 768 screen with a taskbar, kept here on a larger screen (a stored
// window must lie inside its screen); 1093 x 680 the default window on a 1366 x 768 screen.
INSTANTIATE_TEST_SUITE_P(WindowSizes, RestoredHomeStartTest,
                         ::testing::Values(RestoredStartWindow{"stored 1366 x 749", QSize(1366, 749), QRectF(0, 0, 1920, 1080), true},
                                           RestoredStartWindow{"default 1093 x 680", QSize(1093, 680), QRectF(0, 0, 1366, 768), false}),
                         [](const ::testing::TestParamInfo<RestoredStartWindow> &info) {
                             return QStringLiteral("w%1x%2").arg(info.param.size.width()).arg(info.param.size.height()).toStdString();
                         });
