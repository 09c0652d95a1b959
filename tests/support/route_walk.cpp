/*
 * Lists the pages and dialogs a walking test visits, and the provider overrides that let those
 * pages be built without leaving the machine. A route is a location, with an optional query, plus
 * the extra arguments its screen takes. A dialog entry names the dialog, the route whose screen it
 * opens over, and a function that opens it and returns whatever must stay alive while it shows.
 * routeWalkOverrides assembles a database in the caller's temporary folder, and offline network
 * info shared by the sync manager and the live service. It adds quiz clients aimed at a closed
 * port, silent audio and the idle players overrides.
 */
#include "tests/support/route_walk.h"

#include "app/core/api/api_client.h"
#include "app/core/db/app_database.h"
#include "app/core/managers/token_manager.h"
#include "app/core/network/web_socket_client_impl.h"
#include "app/core/providers/audio_service_provider.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/network_info_provider.h"
#include "app/core/providers/sync_providers.h"
#include "app/core/providers/ws_service_providers.h"
#include "app/core/services/vantrel_ws_service.h"
#include "app/features/games/vantrel_quiz/data/datasources/quiz_v2_remote_data_source.h"
#include "app/features/games/vantrel_quiz/providers/quiz_providers.h"
#include "app/features/games/vantrel_quiz/providers/quiz_v2_providers.h"
#include "app/features/games/vantrel_quiz/data/repositories/quiz_repository_impl.h"
#include "app/core/sync/cloud_sync_manager.h"
#include "app/features/global_players/domain/models/global_player.h"
#include "app/core/domain/question_topic.h"
#include "app/platform/audio/audio_service.h"
#include "app/platform/timer_factory.h"
#include "tests/support/fake_app_lifecycle.h"
#include "tests/support/fake_identity_auth.h"
#include "tests/support/fake_network_info.h"
#include "tests/support/fake_time.h"
#include "tests/support/idle_players_screen.h"
#include "tests/support/memory_key_store.h"

#include "app/features/auth/presentation/widgets/auth_success_dialog.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_difficulty_selector_modal.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_forfeit_dialog.h"
#include "app/features/games/raduza_dired/presentation/widgets/difficulty_selector_modal.h"
#include "app/features/games/vantrel_quiz/presentation/screens/quiz_quit_dialog.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_submit_dialog.h"
#include "app/features/games/zuno/presentation/widgets/zuno_hint_dialog.h"
#include "app/features/global_players/presentation/widgets/challenge_status_modal.h"
#include "app/features/help_support/presentation/screens/help_support_screen.h"
#include "app/features/school_auth/presentation/widgets/school_search_sheet.h"
#include "app/features/settings/presentation/screens/settings_screen.h"
#include "app/shared/widgets/modals/app_alert.h"
#include "app/shared/widgets/modals/confirm_dialog.h"
#include "app/shared/widgets/modals/exit_dialog.h"
#include "app/shared/widgets/modals/loading_dialog.h"
#include "app/shared/widgets/navigation/navigator.h"

#include <QTemporaryDir>

QList<WalkedRoute> signedInRoutes()
{
    // One opponent, shared by the waiting and match-found entries, each of which passes it as a
    // QVariant.
    const GlobalPlayer ana{"p1", "Ana", 1000, "avatar_01", true};
    // The home comes first. "/no/such/page" is an address that none of the other entries name, so
    // the walk also covers an unknown route.
    return {
        {QStringLiteral("/")},
        {QStringLiteral("/edit-profile")},
        {QStringLiteral("/help-support")},
        {QStringLiteral("/global-players?gameType=speed_race")},
        {QStringLiteral("/settings")},
        {QStringLiteral("/register-avatar?isEditing=true")},
        {QStringLiteral("/game/raduza-dired")},
        {QStringLiteral("/game/raduza-dired/solo?difficulty=medium")},
        {QStringLiteral("/game/raduza-dired/multiplayer"), {{"matchId", "m1"}, {"seed", 3}, {"opponentName", "Ana"}}},
        {QStringLiteral("/game/zuno")},
        {QStringLiteral("/game/zuno/play?section=1&level=1")},
        {QStringLiteral("/game/vantrel-quiz")},
        {QStringLiteral("/game/vantrel-quiz/history")},
        {QStringLiteral("/game/quiz-v2")},
        {QStringLiteral("/game/quiz-v2/play")},
        {QStringLiteral("/game/quiz-v2/results")},
        {QStringLiteral("/game/maths-challenge")},
        {QStringLiteral("/game/maths-challenge/solo"), {{"topic", QVariant::fromValue(QuestionTopic::arithmetic)}}},
        {QStringLiteral("/game/maths-challenge/race"), {{"matchId", "r1"}, {"opponentName", "Ana"}}},
        {QStringLiteral("/game/waiting"), {{"opponent", QVariant::fromValue(ana)}}},
        {QStringLiteral("/game/match-found"), {{"opponent", QVariant::fromValue(ana)}, {"gameType", "speed_race"}}},
        {QStringLiteral("/no/such/page")},
    };
}

QList<WalkedRoute> signedOutRoutes()
{
    // Only the pages reached before signing in; signedOutDialogs opens its sheet over one of them.
    return {
        {QStringLiteral("/onboard")},
        {QStringLiteral("/login")},
        {QStringLiteral("/signup")},
        {QStringLiteral("/forgot-password")},
    };
}

namespace {

// A dialog that is not awaited: nothing to keep.
std::shared_ptr<void> routeWalkNothing() { return {}; }

// The task is moved into a shared_ptr<T> and handed back as shared_ptr<void>. The control block
// keeps T's deleter, so when the last holder lets go, T itself is destroyed. Holding the result
// therefore keeps an awaited dialog's task alive.
template <typename T>
std::shared_ptr<void> routeWalkKeep(T task)
{
    return std::make_shared<T>(std::move(task));
}

} // namespace

// Each entry's route decides which screen `s` is. The entries that need a particular screen check
// it with qobject_cast and open nothing when it is another type.
QList<WalkedDialog> signedInDialogs()
{
    using Container = ProviderContainer;
    return {
        {QStringLiteral("loading"), {QStringLiteral("/")},
         [](QWidget *s, Container &) { LoadingDialog::show(s); return routeWalkNothing(); }},
        {QStringLiteral("alert"), {QStringLiteral("/")},
         [](QWidget *s, Container &) {
             // AppAlert::show returns a task that is kept for as long as the alert is up.
             return routeWalkKeep(AppAlert::show(s, QStringLiteral("OK"), QStringLiteral("Something went wrong."), QStringLiteral("Oops")));
         }},
        {QStringLiteral("exit"), {QStringLiteral("/")}, [](QWidget *s, Container &) { ExitDialog::show(s); return routeWalkNothing(); }},
        {QStringLiteral("signed in"), {QStringLiteral("/")},
         [](QWidget *s, Container &) { showAuthSuccessModal(s, [] {}); return routeWalkNothing(); }},
        {QStringLiteral("sign-out question"), {QStringLiteral("/settings")},
         [](QWidget *s, Container &) {
             return routeWalkKeep(showConfirmDialog(s, QStringLiteral("Sign Out"), QStringLiteral("Cancel"),
                                                    QStringLiteral("Are you sure you want to sign out?"), QStringLiteral("Sign Out")));
         }},
        {QStringLiteral("delete account form"), {QStringLiteral("/settings")},
         [](QWidget *s, Container &) {
             // Opened through the screen's own method, the same way the page opens it.
             if (auto *settings = qobject_cast<SettingsScreen *>(s))
                 settings->openDeleteForm();
             return routeWalkNothing();
         }},
        {QStringLiteral("report form"), {QStringLiteral("/help-support")},
         [](QWidget *s, Container &) {
             if (auto *help = qobject_cast<HelpSupportScreen *>(s))
                 help->openReportForm();
             return routeWalkNothing();
         }},
        {QStringLiteral("challenge status"), {QStringLiteral("/global-players?gameType=speed_race")},
         [](QWidget *s, Container &) {
             // The callback ignores the close; the two names fill the status the modal shows.
             ChallengeStatusModal::show(s, [] {}, QStringLiteral("Ana"), QStringLiteral("declined"));
             return routeWalkNothing();
         }},
        {QStringLiteral("difficulty picker"), {QStringLiteral("/game/raduza-dired")},
         [](QWidget *s, Container &) { DifficultySelectorModal::show(s, [](const QString &) {}); return routeWalkNothing(); }},
        {QStringLiteral("maths difficulty picker"), {QStringLiteral("/game/maths-challenge")},
         [](QWidget *s, Container &c) {
             // Pushed on the navigator that holds the screen; with no root navigator nothing
             // opens. Both callbacks ignore the learner's choice and cancel.
             if (Navigator *nav = Navigator::rootOf(s))
                 nav->pushDialog(new MathsDifficultySelectorModal(c, [](int, QuestionTopic) {}, [] {}), true,
                                 Navigator::DialogBarrier::transparent);
             return routeWalkNothing();
         }},
        {QStringLiteral("maths forfeit"), {QStringLiteral("/game/maths-challenge/solo"), {{"topic", QVariant::fromValue(QuestionTopic::arithmetic)}}},
         [](QWidget *s, Container &) {
             // The forfeit callback does nothing, so confirming never leaves the page during the
             // walk.
             MathsForfeitDialog::show(s, QStringLiteral("Leave the game?"), QStringLiteral("Your progress will be lost."), [] {});
             return routeWalkNothing();
         }},
        {QStringLiteral("quiz quit"), {QStringLiteral("/game/vantrel-quiz")},
         [](QWidget *s, Container &) { QuizQuitDialog::show(s, [] {}); return routeWalkNothing(); }},
        {QStringLiteral("competition submit"), {QStringLiteral("/game/quiz-v2/play")},
         [](QWidget *s, Container &) { QuizV2SubmitDialog::show(s, [] {}); return routeWalkNothing(); }},
        {QStringLiteral("block puzzle hint"), {QStringLiteral("/game/zuno/play?section=1&level=1")},
         [](QWidget *s, Container &) { return routeWalkKeep(ZunoHintDialog::show(s, ZunoState{})); }},
    };
}

// The sheet's show takes the container as well as the screen, and its returned task is kept.
QList<WalkedDialog> signedOutDialogs()
{
    return {
        {QStringLiteral("school search"), {QStringLiteral("/login")},
         [](QWidget *s, ProviderContainer &c) { return routeWalkKeep(SchoolSearchSheet::show(s, c)); }},
    };
}

namespace {

// The FakeTime is local, so nothing outside this function can advance the service's timers. The
// aliasing shared_ptr constructors share ownership of it, keeping it alive through the timer, wall
// clock and token manager pointers.
std::shared_ptr<VantrelWsService> routeWalkLiveService(std::shared_ptr<FakeNetworkInfo> offline)
{
    auto time = std::make_shared<FakeTime>();
    VantrelWsService::Dependencies deps;
    // Port 1 on the loopback address, where nothing listens, so any connection attempt fails.
    deps.url = QStringLiteral("ws://127.0.0.1:1/ws");
    deps.client = std::make_shared<WebSocketClientImpl>();
    deps.networkInfo = std::move(offline);
    // An empty MemoryKeyStore holds no stored token for the manager to read.
    deps.tokenManager = std::make_shared<TokenManager>(std::make_shared<MemoryKeyStore>(), std::make_shared<FakeIdentityAuth>(),
                                                       std::shared_ptr<WallClock>(time, time.get()),
                                                       TokenManager::PreferencesAccessor());
    deps.lifecycle = std::make_shared<FakeAppLifecycle>();
    deps.timers = std::shared_ptr<TimerFactory>(time, time.get());
    deps.wallClock = std::shared_ptr<WallClock>(time, time.get());
    return std::make_shared<VantrelWsService>(std::move(deps));
}

} // namespace

std::vector<ProviderOverride> routeWalkOverrides(const QTemporaryDir &dir)
{
    // The database file lives inside `dir`, so the QTemporaryDir must outlive every page built
    // from these overrides.
    auto database = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("games.sqlite")));
    auto offline = std::make_shared<FakeNetworkInfo>();
    // One offline object is shared by the sync manager, the network provider and the live service,
    // so changing `online` reaches all three at once.
    offline->online = false;
    // Only the database and network are given; the manager's other dependencies keep their
    // defaults.
    auto sync = std::make_shared<CloudSyncManager>(CloudSyncManager::Dependencies{.database = database, .networkInfo = offline});
    std::vector<ProviderOverride> overrides{
        overrideWithValue(databaseProvider, database),
        overrideWithValue(cloudSyncManagerProvider, sync),
        overrideWithValue(networkInfoProvider, std::shared_ptr<INetworkInfo>(offline)),
        // The weekly quiz's calls go nowhere: nothing listens on this port.
        overrideWithValue(quizRepositoryProvider,
                          std::shared_ptr<QuizRepository>(std::make_shared<QuizRepositoryImpl>(std::make_shared<QuizRemoteDataSource>(
                              std::make_shared<APIClient>(APIClient::Options{QStringLiteral("http://127.0.0.1:1")}))))),
        // So do the competitions' calls.
        overrideWithValue(quizV2RemoteDataSourceProvider, std::make_shared<QuizV2RemoteDataSource>(std::make_shared<APIClient>(
                                                              APIClient::Options{QStringLiteral("http://127.0.0.1:1")}))),
        overrideWithValue(audioServiceProvider, std::shared_ptr<AudioService>(std::make_shared<SilentAudioService>())),
        // The duel's and the race's live service: no token, nothing listening; its handshake waits on a connection nobody opens.
        overrideWithValue(vantrelWsServiceProvider, routeWalkLiveService(offline)),
    };
    // The players screen overrides are placed after everything above, so they come later in the
    // list than any of these for the same provider.
    for (auto &o : idlePlayersScreenOverrides())
        overrides.push_back(std::move(o));
    return overrides;
}
