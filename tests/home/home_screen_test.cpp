/*
 * Checks the home screen by running the real router and home in a window, over a fake HTTP server,
 * the live service's fake clock and a fresh SQLite database in a temporary directory.
 * HomeScreenTest::open builds the database and a ShellContext, then rebuilds the provider
 * container with test overrides before it opens the root and calls settle. settle pumps the fake
 * clock and the event loop, ends finite animations and holds endless ones still, so that saved
 * pictures repeat from run to run. GlyphSurround measures the contrast of white text against a
 * window picture. CountingQuiz stands in for the competitions backend. HomeFrameRecorder captures
 * every window frame so the restored-start test can compare its first home frame with the settled
 * one. The fixture's quiz must be in place before open, because rebuildContainer wraps whatever
 * pointer it holds at that moment.
 */
#include "app/core/api/api_client.h"
#include "app/core/db/app_database.h"
#include "app/core/providers/api_client_providers.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/is_desktop_provider.h"
#include "app/core/providers/progress_providers.h"
#include "app/core/providers/streak_service_provider.h"
#include "app/core/providers/signed_in_user_providers.h"
#include "app/core/providers/session_providers.h"
#include "app/core/constants/app_images.h"
#include "app/core/db/daos/user_dao.h"
#include "app/core/db/tables/users_companion.h"
#include "app/features/ranking/providers/global_leaderboard_provider.h"
#include "app/core/providers/ws_service_providers.h"
#include "app/features/auth/presentation/providers/auth_controller_providers.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/routing/router_provider.h"
#include "app/features/games/vantrel_quiz/domain/repositories/quiz_v2_repository.h"
#include "app/features/games/vantrel_quiz/presentation/controllers/quiz_v2_controller.h"
#include "app/core/services/streak_service.h"
#include "app/core/providers/session_exit_providers.h"
#include "app/features/home/presentation/providers/navbar_index_provider.h"
#include "app/features/home/presentation/screens/home_screen.h"
#include "app/features/home/presentation/widgets/competitions_card.h"
#include "app/features/home/presentation/widgets/fire_text.h"
#include "app/features/home/presentation/widgets/fun_games_section.h"
#include "app/features/home/presentation/widgets/home_greeting_header.h"
#include "app/features/home/presentation/widgets/home_view.h"
#include "app/features/home/presentation/widgets/lab_student_header.h"
#include "app/features/home/presentation/widgets/streak_card.h"
#include "app/features/home/presentation/widgets/streak_section.h"
#include "app/features/ranking/presentation/screens/ranking_view.h"
#include "app/core/providers/classroom_workstation_provider.h"
#include "app/features/school_auth/presentation/providers/student_sign_out_controller_provider.h"
#include "app/shared/widgets/animations/shared_element.h"
#include "app/shared/widgets/buttons/app_button.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shell/screens/splash_screen.h"
#include "app/shared/widgets/modals/confirm_dialog.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "app/shared/widgets/navigation/app_drawer.h"
#include "app/shared/widgets/navigation/app_floating_navbar.h"
#include "app/shared/widgets/navigation/app_side_navbar.h"
#include "app/shared/widgets/navigation/navbar_tab.h"
#include "app/shared/widgets/painting/animated_sunburst.h"
#include "app/shared/widgets/images/avatar_circle.h"
#include "app/shared/widgets/typography/app_text.h"
#include "app/shared/widgets/states/shimmer_loading.h"
#include "tests/live/ws_service_fixture.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/build_paths.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/reference_picture.h"
#include "tests/support/scripted_pupil_sign_out.h"
#include "tests/support/screen_harness.h"

#include <QDir>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <QLabel>
#include <QMovie>
#include <QJsonArray>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>

namespace {

using namespace std::chrono_literals;

// The leaderboard route the fake server answers. Each ranking test registers its reply before
// open, so the home's first board load already finds it.
const QString boardPath = QStringLiteral("/leaderboard/global");

// Builds one board entry whose id is "p" plus the rank and whose avatar key is one above the rank.
// For example, rank 4 gives id p4 and avatarKey avatar_5.
QJsonObject player(int rank, const char *name, int score)
{
    return QJsonObject{{"id", QStringLiteral("p%1").arg(rank)}, {"rank", rank}, {"name", name}, {"score", score},
                       {"avatarKey", QStringLiteral("avatar_%1").arg(rank + 1)}};
}

// The label a control shows (what assistive technology reads).
QString nameOf(QWidget *w)
{
    // Navbar tabs and game cards report their label or title, and any other widget reports its
    // accessible name. A null widget (nothing focused) yields an empty string, which the keyboard
    // test skips.
    if (auto *tab = qobject_cast<NavbarTab *>(w))
        return tab->label();
    if (auto *card = qobject_cast<GameCard *>(w))
        return card->info().title;
    return w ? w->accessibleName() : QString();
}

void key(QWidget *window, Qt::Key k)
{
    // Sends the key to the focused widget, or to the window when nothing has focus yet, so the
    // first Tab enters the window's focus chain.
    QWidget *target = QApplication::focusWidget();
    QTest::keyClick(target ? target : window, k);
}

QJsonObject fiveBoard()
{
    // Five players, with the current user being the rank-4 entry. The ranking tests expect three
    // podium places, two list rows (ranks 4 and 5) and a rank bar reading 4 and 650.
    return QJsonObject{{"topPlayers", QJsonArray{player(1, "Ana", 980), player(2, "Ben", 870), player(3, "Cleo", 760),
                                                 player(4, "Dev", 650), player(5, "Eli", 540)}},
                       {"currentUser", player(4, "Dev", 650)}};
}


// WCAG relative luminance of a pixel, and the contrast of white text against it.
double relativeLuminance(QRgb c)
{
    // Linearises one sRGB channel: values up to 0.03928 are divided by 12.92, and higher ones go
    // through the 2.4 power curve. A full channel (255) gives exactly 1.
    const auto channel = [](int v) {
        const double x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    // Weights the linear channels into luminance, so white gives 1 and black gives 0.
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}
// White's luminance is 1, so the ratio is (1 + 0.05) / (L + 0.05). Black gives 21. A mid grey of
// 128 has L ≈ 0.216 and gives about 3.95, which is below the 4.5 the podium test asks for.
double contrastWithWhite(QRgb c) { return 1.05 / (relativeLuminance(c) + 0.05); }

// White text as it stands in a window picture. The text drawn alone (`ink`, premultiplied, at the text's own
// origin `at`) tells its glyphs (at least half covered by white) from the pixels right around them (untouched
// by white, at most two pixels out from a glyph), whose colour is read from the window's picture.
struct GlyphSurround {
    // Pixels counted as glyph, meaning at least half covered by white.
    int glyphPixels = 0;
    // Stays -1 when no glyph was found. Rows are scanned top-down, so the first glyph pixel sets
    // the topmost row.
    int glyphTop = -1; // in window pixels
    QList<double> contrasts; // white against each pixel around the glyphs
    double passingShare(double ratio) const
    {
        // An empty surround gives 0, so text with no measurable pixels around it fails any
        // threshold.
        if (contrasts.isEmpty())
            return 0;
        // The share of surround pixels at or above the ratio. For example, 97 of 100 passing gives
        // 0.97, which just meets the podium test's bound.
        return double(std::count_if(contrasts.begin(), contrasts.end(), [ratio](double c) { return c >= ratio; })) / contrasts.size();
    }
};

// Two passes over the text's own image. The first finds glyph pixels and records, for every pixel
// within a 5 x 5 square of one, the smallest squared distance to a glyph. The second keeps pixels
// that white left untouched and that lie close to a glyph, and reads their colour from the window
// shot at the same offset.
GlyphSurround glyphSurround(const QImage &shot, const QImage &ink, QPoint at)
{
    GlyphSurround out;
    const QRect area(QPoint(0, 0), ink.size());
    // In the premultiplied ink the red channel of white text equals its coverage times 255, so red
    // alone measures how much white fell on a pixel. Points outside the ink count as uncovered.
    const auto white = [&](int x, int y) { return area.contains(x, y) ? qRed(ink.pixel(x, y)) : 0; };
    // 100 marks "no glyph near". The 5 x 5 square can only write squared distances up to 8, so no
    // real distance reaches it.
    std::vector<int> nearest(size_t(area.width() * area.height()), 100);
    const auto index = [&](int x, int y) { return size_t(y * area.width() + x); };
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            // Glyph pixels need red of at least 128, that is, half coverage.
            if (white(x, y) < 128)
                continue;
            ++out.glyphPixels;
            if (out.glyphTop < 0)
                out.glyphTop = at.y() + y;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (area.contains(x + dx, y + dy)) {
                        int &d = nearest[index(x + dx, y + dy)];
                        // Keeps the nearest glyph's squared distance. For example, a glyph two
                        // columns and one row away writes 5.
                        d = std::min(d, dx * dx + dy * dy);
                    }
        }
    // Surround pixels have red below 8 (practically no white on them) and a squared distance of at
    // most 4. That keeps (2,0), (0,2) and (1,1) offsets and drops (2,1), whose distance is 5.
    // Pixels falling outside the shot are skipped.
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            if (white(x, y) < 8 && nearest[index(x, y)] <= 4 && shot.rect().contains(at + QPoint(x, y)))
                out.contrasts << contrastWithWhite(shot.pixel(at + QPoint(x, y)));
    return out;
}

// Counts catalogue requests; its catalogue is what the test sets.
// The home never reaches the competitions' backend: every call fails as offline.
class OfflineCompetitions final : public QuizV2Repository {
public:
    QCoro::Task<Result<QList<QuizV2CatalogItem>>> getCatalog() override { co_return std::unexpected(Failure::network()); }
    QCoro::Task<Result<QuizV2StartResponse>> startQuiz(QString) override { co_return std::unexpected(Failure::network()); }
    QCoro::Task<VoidResult> submitAnswer(qint64, qint64, qint64) override { co_return std::unexpected(Failure::network()); }
    QCoro::Task<Result<QuizV2FinishResponse>> finishQuiz(qint64, QString) override
    {
        co_return std::unexpected(Failure::network());
    }
    QCoro::Task<Result<QuizV2LeaderboardResponse>> getLeaderboard(QString, QString) override
    {
        co_return std::unexpected(Failure::network());
    }
};

// A quiz controller over OfflineCompetitions and null further dependencies. It overrides
// loadCatalog so that no request is made, and what the card sees is only what set() puts in.
class CountingQuiz final : public QuizV2Controller {
public:
    CountingQuiz() : QuizV2Controller(Dependencies{std::make_shared<OfflineCompetitions>(), nullptr, nullptr, {}}) {}
    int loads = 0;
    QCoro::Task<void> loadCatalog() override
    {
        // Tests read this count to see whether the home asked for the catalogue.
        ++loads;
        // Starts from the current state, so a catalogue set earlier by the test survives while the
        // loading flag turns on.
        QuizV2State loading = state();
        loading.isLoading = true; // loading until the test says otherwise
        setState(std::move(loading));
        co_return;
    }
    // Gives tests access to the protected setState. Cases call it before open to seed the
    // catalogue and loading flag.
    void set(QuizV2State state) { setState(std::move(state)); }
};

// What one open call varies. The size becomes the window size, pupil and workstation shape the
// session and the classroom setting, and pupilName feeds the pupil bar's name provider.
struct Options {
    QSize size{1366, 768};
    std::optional<AuthUser> user{};        // the users row
    std::optional<AuthUser> accountUser{}; // the account service's signed-in user
    bool pupil = false;
    bool workstation = false;
    std::optional<QString> pupilName{};
    // What a pupil's sign-out finds; none: the container's own controller.
    std::shared_ptr<PupilSignOutScript> signOut{};
};

// The real router and home over the fake back end, in a window like the application's root view.
class HomeScreenTest : public WsServiceFixture, public ScreenRoot {
protected:
    // Each call replaces the database and the ShellContext. A test can therefore open again after
    // TearDown, as the competitions cases do in a loop.
    void open(Options options = {})
    {
        db = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("db.sqlite")));
        context = std::make_unique<ShellContext>();
        // The home runs on the same fake clock as the live service.
        context->container.reset();
        // The shell shares the fixture's fake clock, so advancing time moves the home's timers and
        // the service's together.
        context->time = time;
        rebuildContainer(options);
        openRoot(context->container, {.size = options.size, .pupil = options.pupil});
        settle();
    }
    // Starts from the shell's own app overrides and appends the test's: the fixture's service, an
    // API client on the fake server's base URL with the fake clock, this database, the desktop
    // flag, the workstation setting, the shared quiz controller and the pupil name.
    void rebuildContainer(const Options &options)
    {
        // ShellContext made its container with its own clock; make it again over ours.
        AppSettings settings;
        settings.downloadsBaseUrl = QStringLiteral("http://127.0.0.1:1");
        std::vector<ProviderOverride> overrides = context->appOverrides(settings);
        appendOverrides(overrides, {
            overrideWithValue(vantrelWsServiceProvider, service),
            overrideWithValue(apiClientProvider,
                              std::make_shared<APIClient>(APIClient::Options{http.baseUrl(), std::nullopt, {}, nullptr, time, time})),
            overrideWithValue(databaseProvider, db),
            overrideWithValue(isDesktopProvider, true),
            overrideWithValue(classroomWorkstationProvider, ClassroomWorkstationSetting{options.workstation, std::nullopt, false}),
            overrideWithValue(quizV2ControllerProvider, std::shared_ptr<QuizV2Controller>(quiz)),
            overrideWithValue(labStudentNameProvider, options.pupilName),
        });
        // A completed sign-out goes to the real sign-in page.
        appendOverrides(overrides, ShellContext::signInScreenOverrides());
        // The users row is overridden only when the options carry one. The account-user case
        // relies on that to leave the row absent.
        if (options.user)
            overrides.push_back(overrideWithValue(localUserProvider, AsyncValue<std::optional<AuthUser>>::data(options.user)));
        // The signed-in learner: the users row when there is one, else the account service's user.
        overrides.push_back(overrideWithValue(currentUserProvider, options.user ? options.user : options.accountUser));
        // With a script, the pupil sign-out is scripted, and its completion marks the session
        // unauthenticated. The sign-out test then expects the router at /login.
        if (options.signOut)
            overrides.push_back(overrideWithValue(studentSignOutControllerProvider,
                                                  scriptedPupilSignOut(options.signOut, time, [this]() -> QCoro::Task<void> {
                                                      context->setSession(SessionStatus::unauthenticated);
                                                      co_return;
                                                  })));
        // The container is built once from the full list, so all overrides must be appended before
        // this line.
        context->container = std::make_unique<ProviderContainer>(std::move(overrides));
    }
    // Closes the root before the database, and skips the database when open never ran. The
    // competitions test calls this between cases as well.
    void TearDown() override
    {
        closeRoot();
        if (db)
            runTask(db->close());
    }

    // The first visible confirm dialog in the window, or null when none is shown. The sign-out
    // test asserts on the result before clicking.
    ConfirmDialog *shownConfirmDialog() const
    {
        for (ConfirmDialog *d : window.findChildren<ConfirmDialog *>())
            if (d->isVisible())
                return d;
        return nullptr;
    }
    // Lets loads, fades and layout passes finish.
    void settle() override
    {
        // Five rounds give work started in one pass, such as a reply or a relayout, a chance to
        // finish in a later one.
        for (int i = 0; i < 5; ++i) {
            FakeTime::flush();
            QCoreApplication::processEvents();
            if (HomeScreen *h = home()) {
                // Jumps the content fade to its end, so the shown tab is fully opaque.
                if (h->content()->animation())
                    h->content()->animation()->setCurrentTime(h->content()->animation()->duration());
                QList<NavbarTab *> tabs;
                if (h->floatingNavbar())
                    tabs << h->floatingNavbar()->tabs();
                if (h->sideNavbar())
                    tabs << h->sideNavbar()->tabs();
                // Ends every tab's size and colour animations, so tabs stand at their final
                // widths.
                for (NavbarTab *tab : tabs)
                    for (QVariantAnimation *a : tab->animations())
                        a->setCurrentTime(a->duration());
            }
            // Endless decoration (the turning sunburst, the flame, the shimmer sweep) holds still in pictures.
            for (AnimatedSunburst *sun : window.findChildren<AnimatedSunburst *>()) {
                sun->animation()->pause();
                sun->animation()->setCurrentTime(0); // the same picture on every run
            }
            for (QLabel *label : window.findChildren<QLabel *>())
                if (label->movie()) {
                    label->movie()->setPaused(true);
                    label->movie()->jumpToFrame(0);
                }
            // The pill's sweep ends as it does after its last run: no gleam.
            for (FunGamesSection *games : window.findChildren<FunGamesSection *>())
                if (games->pillSweep()->state() == QAbstractAnimation::Running)
                    games->pillSweep()->setCurrentTime(games->pillSweep()->totalDuration());
        }
    }
    // Null when the top screen is not the home. Tests assert on it before use.
    HomeScreen *home() const { return topScreenAs<HomeScreen>(); }
    // Null unless the home shows the home tab, so the tab-switching tests can tell which view is
    // up.
    HomeView *homeView() const { return home() ? qobject_cast<HomeView *>(home()->tabView()) : nullptr; }
    RankingView *ranking() const { return home() ? qobject_cast<RankingView *>(home()->tabView()) : nullptr; }

    // Holds the database file for the fixture's lifetime.
    QTemporaryDir dir;
    // The fake back end. Its base URL goes into every API client the fixture builds.
    FakeHttpServer http;
    std::shared_ptr<AppDatabase> db;
    // Made once per fixture and wrapped into the provider on each rebuild. The competitions test
    // replaces it before each open.
    std::shared_ptr<CountingQuiz> quiz = std::make_shared<CountingQuiz>();
    std::unique_ptr<ShellContext> context;
};

// Every learner has uid u1 and avatar key avatar_4. Only a learner given a school gets the student
// role, which makes the header show an institution badge.
AuthUser learner(const char *name, std::optional<QString> school = std::nullopt)
{
    AuthUser user;
    user.uid = QStringLiteral("u1");
    user.displayName = QString::fromUtf8(name);
    user.photoUrl = QStringLiteral("avatar_4");
    user.institutionName = school;
    if (school)
        user.institutionRole = QStringLiteral("student");
    return user;
}

// Where the home's parts stand in the window (window pixels); an empty rectangle for a part not shown.
struct HomeLayout {
    // A part that is missing or hidden keeps an empty rectangle, so a part that appears later
    // changes the layout and fails the equality.
    QRect header, headerPanel, streakPanel, competitions, games;
    // Member-wise equality lets the restored-start test compare whole layouts between frames.
    bool operator==(const HomeLayout &) const = default;
    QString describe() const
    {
        // Renders a rectangle as x,y widthxheight, for example "10,20 300x40".
        const auto text = [](const QRect &r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); };
        return QStringLiteral("header %1, its panel %2, streak card %3, competitions %4, games %5")
            .arg(text(header), text(headerPanel), text(streakPanel), text(competitions), text(games));
    }
};

// Lets the test framework print layouts in failure messages.
void PrintTo(const HomeLayout &layout, std::ostream *os) { *os << layout.describe().toStdString(); }

// What a frame showed of the home tab.
struct HomeFigures {
    HomeLayout layout;
    // Exactly 1 once the fade over the skeleton is over. The restored-start test asserts that
    // value on every frame.
    double opacity = 0; // of the home tab over the loading skeleton
    // True while the header avatar has no asset.
    bool avatarLoading = false;
    bool xpShown = false;
    bool streakShown = false;
};

// Every frame the window paints, caught where the window's repaint runs: the picture the frame left in the
// window's backing store, whether the home shell painted in it, and what it showed of the home tab.
class HomeFrameRecorder : public QObject {
public:
    // One captured frame. Its home figures are present whenever the home painted, even under the
    // splash.
    struct Frame {
        int index = 0;
        QImage picture;
        bool homePainted = false;
        std::optional<HomeFigures> home;
    };

    // Filters at application level, so it sees paint events of every widget and not only the
    // window's own.
    explicit HomeFrameRecorder(QWidget *window) : m_window(window) { QCoreApplication::instance()->installEventFilter(this); }
    ~HomeFrameRecorder() override { QCoreApplication::instance()->removeEventFilter(this); }

    const QList<Frame> &frames() const { return m_frames; }
    const Frame *firstHomeFrame() const
    {
        for (const Frame &f : m_frames)
            if (f.homePainted)
                return &f;
        return nullptr;
    }
    // Paints of the home's widgets outside the window's frames (none is expected: each is a frame of its own).
    int strayHomePaints() const { return m_stray; }

protected:
    // Paint events under the home are counted as either in-frame or stray and are never consumed.
    // A window update request is delivered here by hand so the frame can be captured after it, and
    // every other event passes through.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            if (!underHome(qobject_cast<QWidget *>(watched)))
                return false;
            if (m_inFrame)
                m_homePainted = true;
            else
                ++m_stray;
            return false;
        }
        // The guard also lets the update request that this filter resends pass through untouched.
        if (watched != m_window || event->type() != QEvent::UpdateRequest || m_inFrame)
            return false;
        m_inFrame = true;
        m_homePainted = false;
        // Delivers the repaint now. The filter sees this event again, and m_inFrame lets it
        // through, so paints during it count as in-frame.
        QCoreApplication::sendEvent(watched, event);
        m_inFrame = false;
        Frame frame;
        frame.index = int(m_frames.size());
        // Grabs the window from the screen after the repaint, so the picture is what the frame
        // left behind.
        frame.picture = m_window->screen()->grabWindow(m_window->winId()).toImage();
        // A home laid out beneath the splash, which stays over it until the home is ready, is not seen yet.
        bool splashShown = false;
        for (SplashScreen *splash : m_window->findChildren<SplashScreen *>())
            splashShown = splashShown || splash->isVisible();
        frame.homePainted = m_homePainted && !splashShown;
        // The home's figures are taken even while the splash covers it, but such a frame never
        // counts as a first home frame.
        if (m_homePainted)
            frame.home = figures();
        m_frames << frame;
        // Consumed, because it was already delivered above and must not be delivered twice.
        return true;
    }

private:
    QWidget *m_window;
    QList<Frame> m_frames;
    bool m_inFrame = false;
    bool m_homePainted = false;
    int m_stray = 0;

    // Walks up the parents, so any widget nested inside a HomeScreen counts.
    static bool underHome(const QWidget *w)
    {
        for (; w; w = w->parentWidget())
            if (qobject_cast<const HomeScreen *>(w))
                return true;
        return false;
    }
    QRect inWindow(const QWidget *w) const
    {
        // A null or hidden widget gives an empty rectangle, which HomeLayout reads as "not shown".
        return w && w->isVisible() ? QRect(w->mapTo(m_window, QPoint(0, 0)), w->size()) : QRect();
    }
    std::optional<HomeFigures> figures() const
    {
        auto *screen = m_window->findChild<HomeScreen *>();
        auto *view = screen ? qobject_cast<HomeView *>(screen->tabView()) : nullptr;
        // No figures unless a visible home tab with a header exists, so a frame showing only the
        // skeleton or another tab has none.
        if (!view || !view->isVisible() || !view->header())
            return std::nullopt;
        HomeGreetingHeader *header = view->header();
        HomeFigures f;
        f.opacity = screen->content()->opacityOf(view);
        f.layout.header = inWindow(header);
        // Of the header's direct children, the last visible one is taken as its panel.
        for (QWidget *part : header->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (part->isVisible())
                f.layout.headerPanel = inWindow(part);
        // The streak panel is the first pressed container inside the streak card.
        f.layout.streakPanel = inWindow(view->streakSection()->card()->findChild<AppPressedContainer *>());
        f.layout.competitions = inWindow(view->competitionsCard());
        f.layout.games = inWindow(view->games());
        f.avatarLoading = header->avatar()->asset().isEmpty();
        f.xpShown = header->isXpKnown();
        f.streakShown = view->streakSection()->card()->isFigureKnown();
        return f;
    }
};

} // namespace

// Covers three widths. At 1366 the home is in desktop form with only the side bar, at 700 it is a
// small tablet with a closed drawer, and at 450 it is a phone with the floating bar. The chosen
// tab survives each resize.
TEST_F(HomeScreenTest, TheNavigationFollowsTheWidthAndKeepsTheTab)
{
    http.on("GET", boardPath, FakeReply::json(200, fiveBoard()));
    open({.user = learner("Ada Lovelace")});
    ASSERT_TRUE(home());
    EXPECT_EQ(home()->form(), HomeScreen::Form::desktop);
    EXPECT_TRUE(home()->sideNavbar() && home()->sideNavbar()->isVisible());
    EXPECT_FALSE(home()->floatingNavbar());
    ASSERT_TRUE(homeView());
    EXPECT_EQ(homeView()->header()->greeting(), QStringLiteral("Hi, Ada 👋"));
    save("home", "home");

    resize(QSize(700, 768));
    EXPECT_EQ(home()->form(), HomeScreen::Form::smallTablet);
    ASSERT_TRUE(home()->drawer());
    EXPECT_FALSE(home()->drawer()->isOpen());
    save("home", "home");
    ASSERT_TRUE(homeView() && homeView()->header()->menuButton());
    clickInWindow(&window, centreOf(homeView()->header()->menuButton()));
    // Jumps the drawer's slide to its full length, so it counts as open without waiting for the
    // animation.
    home()->drawer()->animation()->setCurrentTime(AppDrawer::slideMs);
    EXPECT_TRUE(home()->drawer()->isOpen());
    save("home", "drawer");
    // A tab chosen in the drawer closes it first.
    home()->sideNavbar()->tabs()[1]->activate();
    settle();
    EXPECT_FALSE(home()->drawer()->isOpen());
    EXPECT_EQ(home()->selectedIndex(), 1);
    ASSERT_TRUE(ranking());

    resize(QSize(450, 768));
    EXPECT_EQ(home()->form(), HomeScreen::Form::phone);
    ASSERT_TRUE(home()->floatingNavbar());
    EXPECT_EQ(home()->selectedIndex(), 1) << "a resize keeps the tab";
    EXPECT_TRUE(ranking());
    home()->floatingNavbar()->tabs()[0]->activate();
    settle();
    save("home", "home");

    // Back at desktop width the side bar is used again, and its third tab selects index 2.
    resize(QSize(1366, 768));
    home()->sideNavbar()->tabs()[2]->activate();
    settle();
    EXPECT_EQ(home()->selectedIndex(), 2);
    save("home", "profile");
}

// The home tab in the default window on a 1366 x 768 screen keeps its kept picture (the flame and the cards'
// sweep held still).
TEST_F(HomeScreenTest, TheHomeTabKeepsItsReferencePicture)
{
    http.on("GET", boardPath, FakeReply::json(200, fiveBoard()));
    open({.size = QSize(1093, 680), .user = learner("Ada Lovelace")});
    ASSERT_TRUE(homeView());
    // 650 is the current user's score in fiveBoard, and the header's XP text shows it.
    ASSERT_TRUE(waitFor([&] { return homeView()->header()->xpText() == QStringLiteral("650"); })) << "the board's score is in";
    // The streak row comes from the database thread on its own time: on a busy machine after the board's score.
    ASSERT_TRUE(waitFor([&] { return homeView()->streakSection()->card()->isFigureKnown(); })) << "the streak is in";
    save("home", "home-reference");
    // Compared as RGB32 so that alpha plays no part in matching the kept picture.
    expectMatchesReference(window.grab().toImage().convertToFormat(QImage::Format_RGB32), QStringLiteral("home-1093"));
}

// After each change of tab the floating bar lays its tabs out again: the selected one wide enough for its
// label, the one left behind back to an icon.
TEST_F(HomeScreenTest, TheFloatingBarFollowsEachTabChange)
{
    http.on("GET", boardPath, FakeReply::json(200, fiveBoard()));
    open({.size = QSize(450, 768), .user = learner("Ada")});
    ASSERT_TRUE(home() && home()->floatingNavbar());
    // Selects tab 1, then tab 0. Tab 1 has been selected and left, while tab 2 never was, so equal
    // widths show that the left-behind tab returned to icon size.
    for (int index : {1, 0}) {
        home()->floatingNavbar()->tabs()[index]->activate();
        settle();
        ASSERT_EQ(home()->selectedIndex(), index);
    }
    const QList<NavbarTab *> tabs = home()->floatingNavbar()->tabs();
    for (NavbarTab *tab : tabs)
        EXPECT_EQ(tab->size(), tab->sizeHint()) << tab->label().toStdString();
    EXPECT_GT(tabs[0]->width(), tabs[1]->width() + 30) << "the selected tab shows its label";
    EXPECT_EQ(tabs[1]->width(), tabs[2]->width()) << "the tab left behind is an icon again";
    // The selected tab lies wholly inside the bar's pill.
    EXPECT_TRUE(home()->floatingNavbar()->pillRect().contains(QRectF(tabs[0]->geometry())));
    save("home", "floating-bar-two-changes");
}

// Without a users row yet (a first sign-in still writing it) the greeting names the account service's user.
TEST_F(HomeScreenTest, TheGreetingFallsBackToTheAccountUser)
{
    // Only the account user is given, so no users row is overridden and the current user comes
    // from the account.
    open({.accountUser = learner("Grace Hopper")});
    ASSERT_TRUE(homeView());
    EXPECT_EQ(homeView()->header()->greeting(), QStringLiteral("Hi, Grace 👋"));
}

TEST_F(HomeScreenTest, KeyboardReachesTabsThenCardsAndActivatesThem)
{
    open({.user = learner("Ada")});
    ASSERT_TRUE(homeView());
    QStringList order;
    // Up to twelve Tabs, stopping at seven distinct names. Unnamed stops and repeats are skipped,
    // so focusable containers without a name do not break the expected order.
    for (int i = 0; i < 12 && order.size() < 7; ++i) {
        key(&window, Qt::Key_Tab);
        const QString name = nameOf(QApplication::focusWidget());
        if (!name.isEmpty() && !order.contains(name))
            order << name;
    }
    EXPECT_EQ(order, (QStringList{"Home", "Ranking", "Profile", "RADUZA DIRED", "ZUNO", "VANTREL QUIZ", "MATHS CHALLENGE"}));

    // Focuses the Ranking tab directly and activates it with Space.
    home()->sideNavbar()->tabs()[1]->setFocus(Qt::TabFocusReason);
    key(&window, Qt::Key_Space);
    settle();
    EXPECT_EQ(home()->selectedIndex(), 1);
    EXPECT_TRUE(ranking());
}

TEST_F(HomeScreenTest, AGameCardOpensItsRouteOnEnterAndOnAClick)
{
    open();
    ASSERT_TRUE(homeView());
    QList<GameCard *> cards = homeView()->games()->cards();
    // Four cards. The shared-element tag is "game_card_" followed by the card's title.
    ASSERT_EQ(cards.size(), 4);
    EXPECT_EQ(SharedElement::tagOf(cards[0]), QStringLiteral("game_card_RADUZA DIRED"));
    cards[3]->setFocus(Qt::TabFocusReason);
    key(&window, Qt::Key_Return);
    settle();
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/game/maths-challenge"));
    router->navigator()->pop();
    settle();
    ASSERT_TRUE(homeView());

    // Hovering lifts the card (drawn above its neighbours by the section's overlay).
    cards = homeView()->games()->cards();
    moveInWindow(&window, centreOf(cards[1]));
    // Jumps the tilt to the lift length, where the tilt reaches exactly 1.
    cards[1]->tiltAnimation()->setCurrentTime(GameCard::liftMs);
    EXPECT_DOUBLE_EQ(cards[1]->tilt(), 1.0);
    save("home", "card-lifted");
    clickInWindow(&window, centreOf(cards[1]));
    settle();
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/game/zuno"));
}

TEST_F(HomeScreenTest, BackOpensTheExitPrompt)
{
    open();
    // The shell opened over another page, so a back request has somewhere to go.
    router->go(QStringLiteral("/game/zuno"));
    router->push(QStringLiteral("/"));
    settle();
    ASSERT_TRUE(home());
    // Back reports false while the home opens an exit prompt and stays on top.
    EXPECT_FALSE(router->back());
    settle();
    EXPECT_TRUE(ContextExtensions::currentModal());
    EXPECT_TRUE(home()) << "the shell stays";
    save("home", "exit-prompt");
}

TEST_F(HomeScreenTest, ARecordedPlayShowsOnTheOpenStreakCard)
{
    open();
    ASSERT_TRUE(homeView());
    StreakCard *card = homeView()->streakSection()->card();
    ASSERT_TRUE(card->streakNumber());
    EXPECT_EQ(card->streakNumber()->text(), QStringLiteral("0"));
    // Records a play through the same container's streak service. The open card then updates to 1
    // without a reopen.
    runTask(context->container->read(streakServiceProvider)->recordPlaySession());
    ASSERT_TRUE(waitFor([&] { return card->model().streak == 1; }));
    EXPECT_EQ(card->streakNumber()->text(), QStringLiteral("1"));
    EXPECT_TRUE(card->model().week[0].isToday) << "the fake clock's day is a Monday";
    save("home", "streak-played");
}

// A start that restores a learner builds the home before the stored row has come from the database: the card
// shows no figure meanwhile (never a 0 before the learner's own streak), then the streak.
TEST_F(HomeScreenTest, TheStreakCardShowsNoFigureUntilTheStoredRowArrives)
{
    open();
    // Writes a play through the first container, then builds a second container that shares only
    // the database. A standalone card on it starts with nothing read yet.
    runTask(context->container->read(streakServiceProvider)->recordPlaySession());
    std::vector<ProviderOverride> overrides = context->appOverrides(AppSettings{});
    appendOverrides(overrides, {overrideWithValue(databaseProvider, db)});
    ProviderContainer restored(std::move(overrides));
    StreakCard card(restored);
    EXPECT_FALSE(card.isFigureKnown());
    ASSERT_TRUE(card.streakNumber());
    // The number is hidden inside the card, not merely blank.
    EXPECT_FALSE(card.streakNumber()->isVisibleTo(&card)) << "shows " << card.streakNumber()->text().toStdString();
    ASSERT_TRUE(waitFor([&] { return card.isFigureKnown(); }));
    EXPECT_EQ(card.streakNumber()->text(), QStringLiteral("1"));
    EXPECT_TRUE(card.streakNumber()->isVisibleTo(&card));
}

// A start that restores a learner whose data is stored builds the home before the users row, the XP and the
// streak have come from the database: the splash stays over it until they are in, so the first frame that shows
// the home is already its settled frame, the avatar, the XP and the streak shown and every part where it stays.
TEST_F(HomeScreenTest, ARestoredStartPaintsItsFirstHomeFrameAsItSettles)
{
    // One learner case and one pupil case, each with its own machine directory, database and
    // shell.
    struct Case {
        const char *name;
        QSize size;
        bool pupil;
    };
    const Case cases[] = {
        {"learner, default window", QSize(1280, 720), false},
        {"pupil, screen filled", QSize(1366, 768), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir machine;
        db = std::make_shared<AppDatabase>(machine.filePath(QStringLiteral("db.sqlite")));
        // The stored users row carries an avatar key and completed registration. The pupil's row
        // adds an institution and the student role.
        UsersCompanion row = UsersCompanion::insert(QStringLiteral("u1"), QStringLiteral("sam@example.com"), QStringLiteral("Sam Lee"));
        row.avatarKey = std::optional<QString>(QStringLiteral("avatar_4"));
        row.registrationStatus = std::optional<QString>(QStringLiteral("completed"));
        if (c.pupil) {
            row.institutionName = std::optional<QString>(QStringLiteral("Lab School"));
            row.institutionRole = std::optional<QString>(QStringLiteral("student"));
        }
        runTask(db->userDao().upsertUser(row));
        // Sets the stored XP directly, so the header's 252 can only come from the database.
        runTask(db->run([](DbSession &s) {
            s.execute(QStringLiteral("UPDATE maths_progress SET total_xp = 252"), {}, {QStringLiteral("maths_progress")});
        }));

        // The program's own root view over the shell's container, with the learner's session kept from the last
        // run and nothing of the learner read yet.
        context = std::make_unique<ShellContext>();
        context->container.reset();
        context->time = time;
        AppSettings settings;
        settings.downloadsBaseUrl = QStringLiteral("http://127.0.0.1:1");
        std::vector<ProviderOverride> overrides = context->appOverrides(settings);
        // The account has a name but no avatar. Only the non-pupil case signs in with it, while
        // the pupil's auth state is empty.
        AuthUser account; // a personal learner's account: a name, no avatar
        account.uid = QStringLiteral("u1");
        account.displayName = QStringLiteral("Sam Lee");
        AppConfig config = AppConfig::defaults();
        config.apiBaseUrl = http.baseUrl();
        config.wsBaseUrl = QStringLiteral("ws://127.0.0.1:1/ws");
        // The global leaderboard is overridden with no data, so no board score can stand in for
        // the stored XP.
        appendOverrides(overrides, {
            overrideWithValue(appConfigProvider, config),
            overrideWithValue(vantrelWsServiceProvider, service),
            overrideWithValue(apiClientProvider,
                              std::make_shared<APIClient>(APIClient::Options{http.baseUrl(), std::nullopt, {}, nullptr, time, time})),
            overrideWithValue(databaseProvider, db),
            overrideWithValue(authStateChangesProvider,
                              AsyncValue<std::optional<AuthUser>>::data(c.pupil ? std::nullopt : std::optional<AuthUser>(account))),
            overrideWithValue(globalLeaderboardProvider, AsyncValue<std::optional<LeaderboardResponse>>::data(std::nullopt)),
            overrideWithValue(quizV2ControllerProvider, std::shared_ptr<QuizV2Controller>(quiz)),
            overrideWithValue(isDesktopProvider, true),
            overrideWithValue(classroomWorkstationProvider, ClassroomWorkstationSetting{false, std::nullopt, false}),
            overrideWithValue(isClassroomWorkstationProvider, AsyncValue<bool>::data(false)),
        });
        context->container = std::make_unique<ProviderContainer>(std::move(overrides));
        // Marks onboarding done, and the session is then set to ready with the case's pupil flag.
        context->preferences->setBool(QStringLiteral("has_completed_onboarding"), true);
        context->setSession(SessionStatus::ready, c.pupil);
        openRootView(context->container, c.size);
        // Runs pending timers once, before the recorder starts capturing frames.
        FakeTime::flush();

        HomeFrameRecorder frames(&window);
        // Advances past the splash's start delay, after which the splash must be the top screen.
        time->advance(SplashScreen::startDelay);
        auto *splash = topScreenAs<SplashScreen>();
        ASSERT_TRUE(splash);
        // Jumps the splash animation to its full length.
        splash->animation()->setCurrentTime(SplashScreen::animationLength.count());
        // Each poll flushes the fake clock. When CountingQuiz has left a pupil's catalogue
        // loading, the loop ends the loading so the competitions card can settle.
        ASSERT_TRUE(waitUntil([&] {
            FakeTime::flush();
            if (quiz->loads > 0 && quiz->state().isLoading) { // a pupil's competitions come (none live)
                QuizV2State loaded = quiz->state();
                loaded.isLoading = false;
                quiz->set(std::move(loaded));
            }
            return frames.firstHomeFrame() != nullptr;
        })) << router->currentLocation().toStdString();
        // A copy, because later frames grow the list the pointer points into.
        const HomeFrameRecorder::Frame first = *frames.firstHomeFrame();
        EXPECT_EQ(frames.strayHomePaints(), 0) << "the home was painted outside the window's frames";
        ASSERT_TRUE(first.home) << "the first frame shows the loading skeleton, not the home";
        EXPECT_FALSE(first.home->avatarLoading) << "the first frame shows the avatar's loading face";
        EXPECT_TRUE(first.home->xpShown) << "the first frame shows no XP figure";
        EXPECT_TRUE(first.home->streakShown) << "the first frame shows the streak card empty";
        // Names the saved files by width, with "-pupil" added for the pupil case, for example
        // "1366-pupil".
        const QString size = QString::number(c.size.width()) + (c.pupil ? QStringLiteral("-pupil") : QString());
        first.picture.save(QStringLiteral("%1/home-restored-first-frame-%2.png").arg(screensDir(), size));

        // Settled: the users row, the XP and the streak known, the fades over, and one more frame painted.
        ASSERT_TRUE(waitFor([&] {
            HomeGreetingHeader *header = homeView() ? homeView()->header() : nullptr;
            return header && header->isXpKnown() && !header->avatar()->asset().isEmpty() &&
                   homeView()->streakSection()->card()->isFigureKnown() && !home()->content()->outgoingView();
        }));
        HomeGreetingHeader *header = homeView()->header();
        EXPECT_EQ(header->greeting(), QStringLiteral("Hi, Sam 👋"));
        EXPECT_EQ(header->avatar()->asset(), AppImages::getAvatar(QStringLiteral("avatar_4")));
        EXPECT_EQ(header->xpText(), QStringLiteral("252"));
        EXPECT_EQ(header->hasInstitutionBadge(), c.pupil);
        const qsizetype painted = frames.frames().size();
        // Forces one more frame after settling, so the settled layout is taken from a painted
        // frame.
        window.update();
        ASSERT_TRUE(waitUntil([&] { return frames.frames().size() > painted; }));
        const HomeFrameRecorder::Frame settled = frames.frames().last();
        ASSERT_TRUE(settled.home);
        settled.picture.save(QStringLiteral("%1/home-restored-settled-%2.png").arg(screensDir(), size));

        // Every frame from the first on stands as the settled one does.
        for (const HomeFrameRecorder::Frame &frame : frames.frames()) {
            // Frames before the first home frame were painted under the splash and are left out.
            if (frame.index < first.index)
                continue;
            ASSERT_TRUE(frame.home) << "frame " << frame.index;
            // Compared exactly: any frame still fading in over the skeleton fails.
            EXPECT_EQ(frame.home->opacity, 1.0) << "frame " << frame.index << " fades the home in over its loading skeleton";
            EXPECT_EQ(frame.home->layout, settled.home->layout) << "frame " << frame.index << " (the first home frame is " << first.index << ")";
        }
        // Closes the root and the database, then flushes the clock, so the next case starts
        // without leftovers.
        closeRoot();
        runTask(db->close());
        db.reset();
        FakeTime::flush();
    }
}

TEST_F(HomeScreenTest, TheRankingTabOnlineAndOffline)
{
    http.on("GET", boardPath, FakeReply::json(200, fiveBoard()));
    open();
    home()->sideNavbar()->tabs()[1]->activate();
    settle();
    ASSERT_TRUE(ranking());
    ASSERT_TRUE(waitFor([&] { return ranking() && ranking()->shown() == RankingView::Shown::board; }));
    ASSERT_TRUE(ranking()->rankBar());
    // The rank bar shows the current user's rank and score from fiveBoard.
    EXPECT_EQ(ranking()->rankBar()->rankText(), QStringLiteral("4"));
    EXPECT_EQ(ranking()->rankBar()->scoreText(), QStringLiteral("650"));
    const auto rows = ranking()->board()->findChildren<LeaderboardRow *>();
    ASSERT_EQ(rows.size(), 2);
    // List ranks are two digits, so rank 4 reads "04".
    EXPECT_EQ(rows[0]->rankText(), QStringLiteral("04"));
    EXPECT_EQ(rows[0]->accessibleName(), QStringLiteral("Rank 4, Dev, 650 XP"));
    EXPECT_EQ(ranking()->rankBar()->accessibleName(), QStringLiteral("Your rank 4, 650 XP"));
    const auto podium = ranking()->board()->findChildren<PodiumUser *>();
    ASSERT_EQ(podium.size(), 3);
    // The top three are read like the rows.
    QStringList read;
    for (PodiumUser *user : podium)
        read << user->accessibleName();
    // Sorted because the order in which the podium children are found is not what is checked.
    read.sort();
    EXPECT_EQ(read, (QStringList{"Rank 1, Ana, 980 XP", "Rank 2, Ben, 870 XP", "Rank 3, Cleo, 760 XP"}));
    // The default window on a 1366 x 768 screen, and that screen filled.
    for (const QSize size : {QSize(1093, 680), QSize(1366, 768)}) {
        resize(size);
        save("home", "ranking-online");
    }

    // A refresh at once is refused with the waiting message... after one successful refresh.
    ranking()->refresh();
    ASSERT_TRUE(waitFor([&] { return http.count("GET", boardPath) == 2 && !ranking()->isBusy(); }));
    // Even 30 seconds after a successful refresh, a further one is refused with a message and
    // makes no request.
    time->advance(30s);
    ranking()->refresh();
    ASSERT_TRUE(waitFor([&] { return messenger->current(); }));
    EXPECT_EQ(messenger->current()->message(), QStringLiteral("Please wait 30 seconds before refreshing again."));
    EXPECT_EQ(http.count("GET", boardPath), 2);
    save("home", "ranking-wait");
}

// The podium's white names and scores stand on light faces and bright rays: with the rays held still, the
// pixels right around their glyphs give white at least 4.5 : 1, the names take the body size of the width
// class and keep clear of the avatar's ring, and the rank bar stays at the bottom.
TEST_F(HomeScreenTest, ThePodiumsNamesAndScoresCanBeRead)
{
    http.on("GET", boardPath, FakeReply::json(200, fiveBoard()));
    open();
    home()->sideNavbar()->tabs()[1]->activate();
    settle();
    ASSERT_TRUE(waitFor([&] { return ranking() && ranking()->shown() == RankingView::Shown::board; }));
    // The same checks run at both window sizes, each against its own kept picture.
    for (const QSize size : {QSize(1093, 680), QSize(1366, 768)}) {
        SCOPED_TRACE(size.width());
        resize(size);
        settle();
        for (AnimatedSunburst *sun : window.findChildren<AnimatedSunburst *>())
            ASSERT_NE(sun->animation()->state(), QAbstractAnimation::Running) << "the rays are held still";
        save("home", "ranking-podium");
        const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        expectMatchesReference(shot, QStringLiteral("ranking-podium-%1").arg(size.width()));
        const auto podium = ranking()->board()->findChildren<PodiumUser *>();
        ASSERT_EQ(podium.size(), 3);
        for (PodiumUser *user : podium) {
            SCOPED_TRACE(user->entry().name.toStdString());
            AppText *name = nullptr;
            AppText *score = nullptr;
            for (AppText *text : user->findChildren<AppText *>()) {
                if (text->text() == user->entry().name)
                    name = text;
                if (text->text() == QString::number(user->entry().score))
                    score = text;
            }
            ASSERT_TRUE(name && score);
            // The text drawn alone, over nothing.
            const auto inkOf = [](AppText *text) {
                QImage ink(text->size(), QImage::Format_ARGB32_Premultiplied);
                ink.fill(Qt::transparent);
                text->render(&ink, QPoint(), QRegion(), QWidget::RenderFlags());
                return ink;
            };
            std::optional<GlyphSurround> nameGlyphs;
            for (AppText *text : {name, score}) {
                SCOPED_TRACE(text->text().toStdString());
                // The text's origin in window pixels lines its ink up with the shot.
                const GlyphSurround g = glyphSurround(shot, inkOf(text), text->mapTo(&window, QPoint(0, 0)));
                ASSERT_GT(g.glyphPixels, 10) << "white glyphs are drawn";
                ASSERT_GT(g.contrasts.size(), 20);
                std::vector<double> sorted(g.contrasts.begin(), g.contrasts.end());
                std::sort(sorted.begin(), sorted.end());
                // At least 97% of the surround pixels must reach 4.5 : 1. The message reports the
                // lowest and median ratios.
                EXPECT_GE(g.passingShare(4.5), 0.97) << "lowest " << sorted.front() << ", median " << sorted[sorted.size() / 2];
                if (text == name)
                    nameGlyphs = g;
            }
            EXPECT_EQ(name->resolvedStyle().fontSize, name->theme().textStyle(AppTextVariant::bodyLarge).fontSize)
                << "the body size of a tablet-wide window";
            EXPECT_EQ(name->visibleLines().size(), 1);
            // Clear of the ring: the glyphs start below the avatar with room for their rim.
            const QList<AvatarCircle *> avatars = user->findChildren<AvatarCircle *>();
            ASSERT_EQ(avatars.size(), 1);
            // The avatar's bottom edge in window pixels.
            const int avatarBottom = avatars.first()->mapTo(&window, QPoint(0, avatars.first()->height())).y();
            // At least three pixels between the top of the name's glyphs and the avatar's bottom.
            EXPECT_GE(nameGlyphs->glyphTop - avatarBottom, 3) << "glyphs from " << nameGlyphs->glyphTop << ", avatar to " << avatarBottom;
        }
        ASSERT_TRUE(ranking()->rankBar());
        EXPECT_TRUE(ranking()->rankBar()->isVisible());
        // The rank bar's top lies in the lower half of the window.
        EXPECT_GT(ranking()->rankBar()->mapTo(&window, QPoint(0, 0)).y(), window.height() / 2) << "the bar stays at the bottom";
    }
}

// A reload keeps the list where the learner scrolled it: the same list keeps its board, a changed one takes
// the offset over.
TEST_F(HomeScreenTest, TheRankingListKeepsItsScrollOffsetOnReload)
{
    // Thirty players whose scores fall by one per rank. For example, board(1000) gives 999 for
    // rank 1 and 970 for rank 30, and 996 for the current rank-4 player.
    const auto board = [](int firstScore) {
        QJsonArray players;
        for (int rank = 1; rank <= 30; ++rank)
            players.append(player(rank, "Kit", firstScore - rank));
        return QJsonObject{{"topPlayers", players}, {"currentUser", player(4, "Kit", firstScore - 4)}};
    };
    http.on("GET", boardPath, FakeReply::json(200, board(1000)));
    open({.size = QSize(1366, 768)});
    home()->sideNavbar()->tabs()[1]->activate();
    ASSERT_TRUE(waitFor([&] { return ranking() && ranking()->shown() == RankingView::Shown::board; }));
    QScrollBar *bar = ranking()->scrollArea()->verticalScrollBar();
    // The list must be able to scroll past 600 for the offset to be meaningful.
    ASSERT_GT(bar->maximum(), 600);
    bar->setValue(600);
    QWidget *first = ranking()->board();

    // The same scores again: the board widget is kept, along with the offset.
    ranking()->refresh();
    ASSERT_TRUE(waitFor([&] { return http.count("GET", boardPath) == 2 && !ranking()->isBusy(); }));
    EXPECT_EQ(ranking()->board(), first) << "the same list keeps its board";
    EXPECT_EQ(bar->value(), 600);

    http.on("GET", boardPath, FakeReply::json(200, board(2000)));
    // 61 seconds lets a refresh through, which the 30-second wait in the online test did not. The
    // new scores build a new board, yet the offset stays 600.
    time->advance(61s);
    ranking()->refresh();
    ASSERT_TRUE(waitFor([&] { return http.count("GET", boardPath) == 3 && !ranking()->isBusy(); }));
    EXPECT_NE(ranking()->board(), first) << "new scores, a new board";
    EXPECT_EQ(bar->value(), 600);
    save("home", "ranking-scrolled");
}

TEST_F(HomeScreenTest, TheRankingTabOfflineWithoutACacheAndWithABadBody)
{
    // With a 503 and no cached board, the tab shows an empty board: no podium and rank 0.
    http.on("GET", boardPath, FakeReply::error(503, "DOWN", "down"));
    open({.size = QSize(450, 768)});
    home()->floatingNavbar()->tabs()[1]->activate();
    settle();
    ASSERT_TRUE(waitFor([&] { return ranking() && ranking()->shown() == RankingView::Shown::board; }));
    EXPECT_TRUE(ranking()->board()->findChildren<PodiumArea *>().isEmpty()) << "an empty board: no podium";
    EXPECT_EQ(ranking()->rankBar()->rankText(), QStringLiteral("0"));
    save("home", "ranking-offline");

    // A 200 whose body is an array instead of an object leads to the error state.
    http.on("GET", boardPath, FakeReply::json(200, QJsonArray{}));
    ranking()->refresh();
    ASSERT_TRUE(waitFor([&] { return ranking()->shown() == RankingView::Shown::error; }));
    save("home", "ranking-error");
}

TEST_F(HomeScreenTest, CompetitionsCardForPupilsOnly)
{
    struct Case {
        const char *name;
        std::optional<QString> school;
        QList<QuizV2CatalogItem> catalog;
        bool loading;
        bool shown;
        int loads;
        QString badge;
    };
    // Builds a catalogue item with only an id, a status and whether it was attempted.
    const auto item = [](const char *id, QuizV2Status status, bool attempted) {
        QuizV2CatalogItem i;
        i.id = QString::fromLatin1(id);
        i.status = status;
        i.hasAttempted = attempted;
        return i;
    };
    const QuizV2CatalogItem live = item("a", QuizV2Status::active, false), tried = item("b", QuizV2Status::active, true),
                            closed = item("c", QuizV2Status::closed, false), grace = item("d", QuizV2Status::gracePeriod, false);
    // The card is shown only for pupils (a school given). A pupil with an empty catalogue triggers
    // one load, while one already loading triggers none. In the mixed case only the active,
    // unattempted item counts, so the badge has no number. Three such items read "3 LIVE NOW".
    const QList<Case> cases{
        {"home learner", std::nullopt, {}, false, false, 0, ""},
        {"pupil, empty catalogue", "Hill School", {}, false, true, 1, ""},
        {"pupil, loading", "Hill School", {}, true, true, 0, ""},
        {"one live", "Hill School", {live, tried, closed, grace}, false, true, 0, "LIVE NOW"},
        {"three live", "Hill School", {live, live, live}, false, true, 0, "3 LIVE NOW"},
    };
    for (const Case &c : cases) {
        // A fresh controller per case, set before open, so rebuildContainer wraps this case's
        // catalogue.
        quiz = std::make_shared<CountingQuiz>();
        QuizV2State state;
        state.catalog = c.catalog;
        state.isLoading = c.loading;
        quiz->set(state);
        open({.user = learner("Ada", c.school)});
        ASSERT_TRUE(homeView()) << c.name;
        CompetitionsCard *card = homeView()->competitionsCard();
        EXPECT_EQ(card->isShown(), c.shown) << c.name;
        EXPECT_EQ(quiz->loads, c.loads) << c.name;
        EXPECT_EQ(card->badgeText(), c.badge) << c.name;
        EXPECT_EQ(homeView()->header()->hasInstitutionBadge(), c.school.has_value()) << c.name;
        if (QString(c.name) == QStringLiteral("three live"))
            save("home", "pupil-competitions");
        // Tears the case down and hides the window, so the next open starts from a fresh root.
        TearDown();
        window.hide();
    }
}

TEST_F(HomeScreenTest, ThePupilBarSignsOutToTheSignInPage)
{
    auto script = std::make_shared<PupilSignOutScript>();
    // One unsent item makes the first sign-out ask a second question.
    script->unsent = 1;
    open({.user = learner("Mia", QStringLiteral("Hill School")), .pupil = true, .workstation = true, .pupilName = QStringLiteral("Mia"),
          .signOut = script});
    ASSERT_TRUE(home());
    LabStudentHeader *bar = home()->pupilBar();
    ASSERT_TRUE(bar->isShown());
    EXPECT_EQ(bar->label(), QStringLiteral("Signed in as Mia"));
    // The sign-out button ends within the left third of the bar.
    EXPECT_LT(bar->signOutButton()->geometry().right(), bar->width() / 3) << "the way out follows the name";
    save("home", "pupil-bar");

    // "Log Out", then "Stay signed in" when something is unsent.
    const auto answer = [this](bool confirm) {
        ConfirmDialog *dialog = shownConfirmDialog();
        ASSERT_TRUE(dialog);
        clickInWindow(&window, centreOf(confirm ? dialog->confirmButton() : dialog->cancelButton()));
        settle();
    };
    clickInWindow(&window, centreOf(bar->signOutButton()));
    settle();
    // Confirms "Log Out", then cancels at the second prompt that the unsent item brings. The
    // script is consulted once, and the router stays on the home.
    answer(true);
    answer(false);
    EXPECT_EQ(script->checks, 1);
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/")) << "a cancelled sign-out stays home";

    // With nothing unsent, one confirmation completes the sign-out, the script's count reaches
    // two, and the router moves to /login.
    script->unsent = 0;
    clickInWindow(&window, centreOf(bar->signOutButton()));
    settle();
    answer(true);
    EXPECT_EQ(script->checks, 2);
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/login")) << "the sign-in page follows";
}
