#pragma once

// The signed-in home over the fake back end in a window like the application's root view, for the profile
// tab and the pages it opens (settings, help, the profile editor): the real router and screens, fake time,
// a temporary database, an account service on the fake identity service, and a recording URL launcher.

#include "app/core/api/api_client.h"
#include "app/core/db/app_database.h"
#include "app/core/db/daos/streak_dao.h"
#include "app/core/db/daos/user_dao.h"
#include "app/core/sync/cycle_completion.h"
#include "app/core/db/tables/users_companion.h"
#include "app/core/db/tables/daily_streak_companion.h"
#include "app/core/utils/played_dates.h"
#include "app/core/providers/api_client_providers.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/identity_client_provider.h"
#include "app/core/providers/is_desktop_provider.h"
#include "app/core/providers/network_info_provider.h"
#include "app/core/providers/progress_providers.h"
#include "app/core/providers/url_launcher_provider.h"
#include "app/core/providers/ws_service_providers.h"
#include "app/features/auth/data/datasources/auth_remote_data_source.h"
#include "app/features/auth/data/repositories/auth_repository_impl.h"
#include "app/core/providers/session_exit_providers.h"
#include "app/features/home/presentation/providers/navbar_index_provider.h"
#include "app/features/home/presentation/screens/home_screen.h"
#include "app/core/providers/classroom_workstation_provider.h"
#include "app/features/school_auth/presentation/providers/student_sign_out_controller_provider.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/routing/router_provider.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "app/shared/widgets/modals/overlay_modal.h"
#include "app/shared/widgets/navigation/app_drawer.h"
#include "app/shared/widgets/navigation/app_header_button.h"
#include "app/shared/widgets/navigation/app_side_navbar.h"
#include "app/shared/widgets/states/shimmer_loading.h"
#include "app/shared/widgets/navigation/navbar_tab.h"
#include "app/core/theme/app_motion.h"
#include "tests/live/ws_service_fixture.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/fake_identity_service.h"
#include "tests/support/recording_url_launcher.h"
#include "tests/support/scripted_pupil_sign_out.h"
#include "tests/support/screen_harness.h"

#include <QLabel>
#include <QScrollArea>
#include <QMovie>
#include <QTemporaryDir>
#include <QVariantAnimation>

// An account service whose sign-out answers as the test says. Its user stream reports nothing but, when
// `reportsSignOut` is set, the signed-out user after a successful sign-out (as the real one does), so the session
// holder keeps the session the test sets instead of following an account.
struct ScriptedSignOutRepository final : AuthRepository {
    VoidResult signOutResult{};
    bool reportsSignOut = false;
    int signOuts = 0;
    QCoro::Task<Result<QJsonValue>> loginToBackend(LoginPayload) override { co_return std::unexpected(Failure::network()); }
    QCoro::Task<VoidResult> signInWithEmail(QString, QString) override { co_return std::unexpected(Failure::network()); }
    QCoro::Task<VoidResult> signUpWithEmail(QString, QString) override { co_return std::unexpected(Failure::network()); }
    QCoro::Task<VoidResult> signInWithGoogle() override { co_return std::unexpected(Failure::network()); }
    QCoro::Task<VoidResult> sendPasswordResetEmail(QString) override { co_return std::unexpected(Failure::network()); }
    // Runs when a sign-out works, as it starts.
    std::function<void()> onSignOut;
    // When set, a sign-out answers only once it completes.
    std::shared_ptr<CycleCompletion> hold;
    QCoro::Task<VoidResult> signOut() override
    {
        ++signOuts;
        if (onSignOut && signOutResult)
            onSignOut();
        if (std::shared_ptr<CycleCompletion> held = hold) {
            QCoro::Task<void> waiting = held->wait();
            co_await std::move(waiting);
        }
        if (reportsSignOut && signOutResult)
            changes.add(std::nullopt);
        co_return signOutResult;
    }
    QCoro::Task<VoidResult> deleteAccount(std::optional<QString>) override { co_return std::unexpected(Failure::network()); }
    std::optional<AuthUser> currentUser() const override { return std::nullopt; }
    const ValueStream<std::optional<AuthUser>> &authStateChanges() const override { return changes; }
    ValueStream<std::optional<AuthUser>> changes;
};

struct ProfileOptions {
    QSize size{1366, 768};
    std::optional<AuthUser> user{};
    bool pupil = false;
    // What a pupil's sign-out finds; none: the container's own controller.
    std::shared_ptr<PupilSignOutScript> pupilSignOut{};
    // The account service the session and the sign-out use; none: one whose sign-out works. Account deletion
    // always goes through the real account service over the fake identity service.
    std::shared_ptr<AuthRepository> auth{};
    // Played dates stored in the learner's streak row before the home opens; none: no row.
    std::optional<QStringList> playedDates{};
    // A users row for the session's learner ("u1"); the learner is then read from the database, not set.
    std::optional<UsersCompanion> storedUser{};
};

class ProfileFixture : public WsServiceFixture, public ScreenRoot {
protected:
    void open(ProfileOptions options = {})
    {
        // A database of its own for every opening, so a table of cases starts clean each time.
        db = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("db-%1.sqlite").arg(++openings)));
        context = std::make_unique<ShellContext>();
        context->container.reset();
        context->time = time;
        rebuildContainer(options);
        if (options.playedDates)
            storePlayedDates(*options.playedDates);
        if (options.storedUser)
            runTask(db->userDao().upsertUser(*options.storedUser));
        openRoot(context->container, {.size = options.size, .pupil = options.pupil, .instantAnimations = true});
        settle();
    }
    void TearDown() override
    {
        closeRoot();
        if (db)
            runTask(db->close());
        db.reset();
    }

    // Lets loads, fades and layout passes finish; endless decoration holds still for pictures.
    void settle() override
    {
        for (int i = 0; i < 5; ++i) {
            FakeTime::flush();
            QCoreApplication::processEvents();
            endPageFade();
            if (HomeScreen *h = home(); h && h->content()->animation())
                h->content()->animation()->setCurrentTime(h->content()->animation()->duration());
            // A modal plays to its end: in place, or gone when it was leaving.
            if (OverlayModal *modal = ContextExtensions::currentModal())
                modal->animation()->setCurrentTime(modal->isDismissing() ? 0 : modal->animation()->duration());
            for (QLabel *label : window.findChildren<QLabel *>())
                if (label->movie())
                    label->movie()->setPaused(true);
        }
    }
    template <typename Screen>
    Screen *top() const
    {
        return topScreenAs<Screen>();
    }
    HomeScreen *home() const { return top<HomeScreen>(); }
    // Opens the profile tab with a click on its navigation tab.
    void openProfileTab()
    {
        ASSERT_TRUE(home());
        NavbarTab *tab = home()->sideNavbar() ? home()->sideNavbar()->tabs()[2] : nullptr;
        if (tab && tab->isVisible())
            clickInWindow(&window, centreIn(&window, tab));
        else
            selectTab(2);
        settle();
    }
    void selectTab(int index) { context->container->read(navbarIndexProvider)->setIndex(index); }
    // Scrolls `w` into view, as a learner would, and clicks its centre.
    void click(QWidget *w)
    {
        ASSERT_TRUE(w);
        ScreenRoot::click(w);
        settle();
    }
    QStringList snackTexts() const
    {
        QStringList texts;
        for (QWidget *w : window.findChildren<QWidget *>())
            if (w->objectName() == QStringLiteral("snackBar") || w->inherits("SnackBar"))
                texts << w->accessibleName();
        return texts;
    }
    void storePlayedDates(const QStringList &dates)
    {
        DailyStreakCompanion changes;
        changes.playedDates = PlayedDates::encode(dates);
        runTask(db->streakDao().updateDailyStreak(changes));
    }

    void rebuildContainer(const ProfileOptions &options)
    {
        AppSettings settings;
        settings.downloadsBaseUrl = QStringLiteral("http://127.0.0.1:1");
        settings.websiteBaseUrl = QStringLiteral("http://127.0.0.1:1/site");
        settings.supportEmail = QStringLiteral("help@vantrel.invalid");
        settings.supportPhone = QStringLiteral("+44 (0) 20-7946");
        settings.supportChatBaseUrl = QStringLiteral("http://127.0.0.1:1/chat/");
        api = std::make_shared<APIClient>(APIClient::Options{http.baseUrl(), std::nullopt, {}, nullptr, time, time});
        std::shared_ptr<AuthRepository> auth = options.auth ? options.auth : std::make_shared<ScriptedSignOutRepository>();
        auto accounts = std::make_shared<AuthRepositoryImpl>(std::make_shared<AuthRemoteDataSource>(identityClient, api, nullptr), db,
                                                             network, nullptr);
        std::vector<ProviderOverride> overrides = context->appOverrides(settings);
        appendOverrides(overrides, {
            overrideWithValue(vantrelWsServiceProvider, service),
            overrideWithValue(apiClientProvider, api),
            overrideWithValue(databaseProvider, db),
            overrideWithValue(isDesktopProvider, true),
            overrideWithValue(networkInfoProvider, std::shared_ptr<INetworkInfo>(network)),
            overrideWithValue(urlLauncherProvider, std::shared_ptr<UrlLauncher>(launcher)),
            overrideWithValue(identityClientProvider, identityClient),
            overrideWithValue(authRepositoryProvider, auth),
            overrideWithValue(deleteAccountUseCaseProvider, std::shared_ptr<DeleteAccountUseCase>(std::make_shared<AccountDeletionUseCase>(accounts))),
            overrideWithValue(classroomWorkstationProvider, ClassroomWorkstationSetting{false, std::nullopt, false}),
            overrideWithValue(labStudentNameProvider, std::optional<QString>()),
        });
        // The sign-in screens' controllers without their clients (a completed sign-out lands there).
        overrides.push_back(overrideWithValue(authControllerProvider, idleAuthController()));
        overrides.push_back(overrideWithValue(googleSignInAvailableProvider, false));
        overrides.push_back(overrideWithValue(registrationControllerProvider, idleRegistrationController()));
        overrides.push_back(overrideWithValue(studentSignInControllerProvider, idleStudentSignInController()));
        overrides.push_back(overrideWithValue(studentPrefersSchoolTabProvider, false));
        if (!options.storedUser) {
            overrides.push_back(overrideWithValue(currentUserProvider, options.user));
            overrides.push_back(overrideWithValue(localUserProvider, AsyncValue<std::optional<AuthUser>>::data(options.user)));
        }
        if (options.pupilSignOut)
            overrides.push_back(overrideWithValue(studentSignOutControllerProvider,
                                                  scriptedPupilSignOut(options.pupilSignOut, time, [this]() {
                                                      return context->container->read(sessionLifecycleServiceProvider)->endSession();
                                                  })));
        context->container = std::make_unique<ProviderContainer>(std::move(overrides));
    }

    QTemporaryDir dir;
    int openings = 0;
    FakeHttpServer http;
    FakeIdentityService identityService{http};
    std::shared_ptr<MemoryKeyStore> keys = std::make_shared<MemoryKeyStore>();
    std::shared_ptr<IdentityClient> identityClient = std::make_shared<IdentityClient>(IdentityClient::Config{
        identityService.identityBaseUrl(), identityService.tokenBaseUrl(), identityService.apiKey(), keys, time, time});
    std::shared_ptr<APIClient> api;
    std::shared_ptr<AppDatabase> db;
    std::shared_ptr<RecordingUrlLauncher> launcher = std::make_shared<RecordingUrlLauncher>();
    std::unique_ptr<ShellContext> context;
};
