/*
 * Builds the application's route table: each entry pairs a path with a factory that makes the
 * screen widget from the provider container and the route match. Small helpers fill a
 * RouteDefinition step by step and return it by value, so they nest: plain sets path and builder,
 * fade adds a fade page kind and its length, named gives a name, withRedirect attaches a per-route
 * redirect. Screens get their arguments through route_args, which reads the match's query or extra
 * map. Duel routes send navigations with no match id to their game's hub, and the waiting-room and
 * match-found routes show the not-found screen when no opponent was passed.
 */
#include "app/shell/routing/app_routes.h"

#include "app/core/providers/is_desktop_provider.h"
#include "app/core/providers/provider_container.h"
#include "app/core/providers/shared_preferences_provider.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/routing/router_links.h"
#include "app/shared/routing/router_provider.h"
#include "app/features/auth/presentation/screens/auth_screen_factories.h"
#include "app/features/auth/presentation/screens/onboarding_screen.h"
#include "app/features/school_auth/presentation/providers/student_onboarding_controller_provider.h"
#include "app/features/school_auth/presentation/providers/student_sign_in_providers.h"
#include "app/features/school_auth/presentation/screens/student_onboarding_screen.h"
#include "app/shell/routing/route_arguments.h"
#include "app/features/games/maths_challenge/presentation/screens/maths_home_screen.h"
#include "app/features/games/maths_challenge/presentation/screens/solo_question_screen.h"
#include "app/features/games/maths_challenge/presentation/screens/speed_race_screen.h"
#include "app/features/games/raduza_dired/presentation/screens/multiplayer_match_screen.h"
#include "app/features/games/raduza_dired/presentation/screens/number_ninja_home_screen.h"
#include "app/features/games/raduza_dired/presentation/screens/number_ninja_solo_screen.h"
#include "app/features/games/zuno/presentation/screens/zuno_home_screen.h"
#include "app/features/games/zuno/presentation/screens/zuno_screen.h"
#include "app/features/help_support/presentation/screens/help_support_screen.h"
#include "app/features/home/presentation/screens/home_screen.h"
#include "app/features/global_players/presentation/screens/global_players_screen.h"
#include "app/features/global_players/presentation/screens/match_found_screen.h"
#include "app/features/global_players/presentation/screens/match_waiting_room_screen.h"
#include "app/features/profile/presentation/screens/edit_profile_screen.h"
#include "app/features/settings/presentation/screens/settings_screen.h"
#include "app/shared/screens/not_found_screen.h"
#include "app/features/games/vantrel_quiz/presentation/screens/quiz_flow_screen.h"
#include "app/features/games/vantrel_quiz/presentation/screens/quiz_history_screen.h"
#include "app/features/games/vantrel_quiz/presentation/screens/quiz_v2_catalog_screen.h"
#include "app/features/games/vantrel_quiz/presentation/screens/quiz_v2_play_screen.h"
#include "app/features/games/vantrel_quiz/presentation/screens/quiz_v2_results_screen.h"
#include "app/shell/screens/splash_screen.h"
#include "app/shell/screens/update_required_screen.h"

namespace {

using namespace std::chrono_literals;

// Fade lengths for the fade routes below: pageFade for help, players, settings and the waiting and
// match-found pages, hubFade for the four game hubs.
constexpr auto pageFade = 400ms;
constexpr auto hubFade = 650ms;

// Fills only the path and the builder; the name, redirect, page kind and every other field keep
// RouteDefinition's defaults.
RouteDefinition plain(const char *path, RouteDefinition::ScreenFactory build)
{
    RouteDefinition route;
    route.path = QString::fromLatin1(path);
    route.build = std::move(build);
    return route;
}

// Starts from a plain route, then sets the page kind to fade and the duration the transition
// takes.
RouteDefinition fade(const char *path, std::chrono::milliseconds duration, RouteDefinition::ScreenFactory build)
{
    RouteDefinition route = plain(path, std::move(build));
    route.pageKind = PageKind::fade;
    route.transitionDuration = duration;
    return route;
}

// Takes the route by value and returns the changed copy, so it wraps any helper's result, as in
// named(plain(...), "login").
RouteDefinition named(RouteDefinition route, const char *name)
{
    route.name = QString::fromLatin1(name);
    return route;
}

// Same by-value pattern as named, so it can wrap plain, fade or named results.
RouteDefinition withRedirect(RouteDefinition route, RouteDefinition::Redirect redirect)
{
    route.redirect = std::move(redirect);
    return route;
}

// The duel routes need a match id; without one the learner lands on the game's hub.
RouteDefinition::Redirect toHubWithoutMatch(const char *hub)
{
    // Converted once here; the lambda below captures the QString by value and so owns its own copy
    // of the hub path.
    const QString target = QString::fromLatin1(hub);
    // Returning nullopt lets the navigation through. For example, a navigation to
    // /game/maths-challenge/race whose extra has no text "matchId" makes route_args::match give
    // none, so this returns "/game/maths-challenge".
    return [target](const RouteMatch &m) -> std::optional<QString> {
        if (route_args::match(m))
            return std::nullopt;
        return target;
    };
}

// The login route is named "login" and is built with studentPrefersSchoolTabProvider; its route
// match is unused.
RouteDefinition login()
{
    RouteDefinition route = named(plain("/login", [](ProviderContainer &c, const RouteMatch &m) {
                                      (void)m;
                                      return auth_screens::login(c, studentPrefersSchoolTabProvider);
                                  }),
                                  "login");
    // Returns the subscriptions it made. Each change of isDesktopProvider calls rebuild, whatever
    // the new value, so the login screen is built again for the new layout.
    route.rebuildWhen = [](ProviderContainer &c, std::function<void()> rebuild) {
        std::vector<Subscription> subscriptions;
        subscriptions.push_back(c.listen<bool>(isDesktopProvider, [rebuild](const bool &) { rebuild(); }));
        // The school-tab preference is followed by the screen itself, which keeps the learner's tab choice.
        return subscriptions;
    };
    return route;
}

// The onboarding screen gets the shared preferences read from the container and the result of goTo
// for /login, built from the same container.
QWidget *onboarding(ProviderContainer &c, const RouteMatch &)
{
    return new OnboardingScreen(c.read(sharedPreferencesProvider), goTo(c, "/login"));
}

} // namespace

// Several factories ignore the RouteMatch; the ones that read it go through route_args, so a
// missing or wrongly typed argument ends in that helper's default, a redirect or the not-found
// screen.
std::vector<RouteDefinition> appRoutes()
{
    return {
        plain("/onboard", onboarding),
        login(),
        named(plain("/student-onboarding",
                    [](ProviderContainer &c, const RouteMatch &) {
                        // The screen is handed the onboarding controller read from the container
                        // rather than the container itself.
                        return new StudentOnboardingScreen(c.read(studentOnboardingControllerProvider));
                    }),
              "studentOnboarding"),
        named(plain("/update-required", [](ProviderContainer &c, const RouteMatch &) { return new UpdateRequiredScreen(c); }),
              "updateRequired"),
        plain("/signup", [](ProviderContainer &c, const RouteMatch &) { return auth_screens::signup(c); }),
        plain("/forgot-password", [](ProviderContainer &c, const RouteMatch &) { return auth_screens::forgotPassword(c); }),
        plain("/register-info", [](ProviderContainer &c, const RouteMatch &) { return auth_screens::registerInfo(c); }),
        plain("/register-avatar",
              [](ProviderContainer &c, const RouteMatch &m) {
                  // isEditing is true only when the query's isEditing value is exactly "true";
                  // absent or any other text gives false.
                  return auth_screens::registerAvatar(c, route_args::registerAvatar(m).isEditing);
              }),
        plain("/splash", [](ProviderContainer &c, const RouteMatch &) { return new SplashScreen(c); }),
        plain("/", [](ProviderContainer &c, const RouteMatch &) { return new HomeScreen(c); }),
        plain("/edit-profile", [](ProviderContainer &c, const RouteMatch &) { return new EditProfileScreen(c); }),
        fade("/help-support", pageFade, [](ProviderContainer &c, const RouteMatch &) { return new HelpSupportScreen(c); }),
        fade("/global-players", pageFade,
             [](ProviderContainer &c, const RouteMatch &m) {
                 // gameType stays an empty optional when the query has no gameType item, and the
                 // screen receives it as such.
                 return new GlobalPlayersScreen(c, route_args::globalPlayers(m).gameType);
             }),
        fade("/settings", pageFade, [](ProviderContainer &c, const RouteMatch &) { return new SettingsScreen(c); }),
        fade("/game/raduza-dired", hubFade,
             [](ProviderContainer &c, const RouteMatch &) { return new NumberNinjaHomeScreen(c); }),
        plain("/game/raduza-dired/solo",
              [](ProviderContainer &c, const RouteMatch &m) {
                  // A missing or unknown difficulty name in the query gives medium.
                  return new NumberNinjaSoloScreen(c, route_args::ninjaSolo(m).difficulty);
              }),
        withRedirect(plain("/game/raduza-dired/multiplayer",
                           [](ProviderContainer &c, const RouteMatch &m) {
                               // With no match arguments the screen still gets a default
                               // MatchArgs: no seed, an empty match id and no opponent name. The
                               // route's redirect sends navigations without a text match id to
                               // /game/raduza-dired.
                               const MatchArgs args = route_args::match(m).value_or(MatchArgs{});
                               return new MultiplayerMatchScreen(c, args.seed, args.matchId, args.opponentName);
                           }),
                     toHubWithoutMatch("/game/raduza-dired")),
        fade("/game/zuno", hubFade, [](ProviderContainer &c, const RouteMatch &) { return new ZunoHomeScreen(c); }),
        plain("/game/zuno/play",
              [](ProviderContainer &c, const RouteMatch &m) { return new ZunoScreen(c, route_args::zunoPlay(m).level); }),
        fade("/game/vantrel-quiz", hubFade, [](ProviderContainer &c, const RouteMatch &) { return new QuizFlowScreen(c); }),
        plain("/game/vantrel-quiz/history", [](ProviderContainer &c, const RouteMatch &) { return new QuizHistoryScreen(c); }),
        plain("/game/quiz-v2", [](ProviderContainer &c, const RouteMatch &) { return new QuizV2CatalogScreen(c); }),
        plain("/game/quiz-v2/play", [](ProviderContainer &c, const RouteMatch &) { return new QuizV2PlayScreen(c); }),
        plain("/game/quiz-v2/results", [](ProviderContainer &c, const RouteMatch &) { return new QuizV2ResultsScreen(c); }),
        fade("/game/maths-challenge", hubFade,
             [](ProviderContainer &c, const RouteMatch &) { return new MathsHomeScreen(c); }),
        plain("/game/maths-challenge/solo",
              [](ProviderContainer &c, const RouteMatch &m) {
                  // Without extras, difficultyStep is 2 and the topic is arithmetic; a value of
                  // the wrong type counts as absent.
                  const MathsSoloArgs args = route_args::mathsSolo(m);
                  return new SoloQuestionScreen(c, args.difficultyStep, args.topic);
              }),
        withRedirect(plain("/game/maths-challenge/race",
                           [](ProviderContainer &c, const RouteMatch &m) {
                               // As for the duel above: a default MatchArgs if none, with the
                               // redirect sending match-less navigations to /game/maths-challenge.
                               const MatchArgs args = route_args::match(m).value_or(MatchArgs{});
                               return new SpeedRaceScreen(c, args.seed, args.matchId, args.opponentName);
                           }),
                     toHubWithoutMatch("/game/maths-challenge")),
        fade("/game/waiting", pageFade,
             [](ProviderContainer &c, const RouteMatch &m) -> QWidget * {
                 // The lambda's declared QWidget * return type lets the two branches return
                 // different screen types. Without a GlobalPlayer "opponent" in extra, the
                 // not-found screen is shown; the start time and challenge id may still be empty
                 // optionals.
                 if (const auto args = route_args::waitingRoom(m))
                     return MatchWaitingRoomScreen::create(c, args->opponent, args->startTime, args->challengeId);
                 return new NotFoundScreen;
             }),
        fade("/game/match-found", pageFade,
             [](ProviderContainer &c, const RouteMatch &m) -> QWidget * {
                 // Same fallback as the waiting room; here the game type defaults to "speed_race"
                 // and the seed and match id may be absent.
                 if (const auto args = route_args::matchFound(m))
                     return MatchFoundScreen::create(c, args->opponent, args->gameType, args->seed, args->matchId);
                 return new NotFoundScreen;
             }),
    };
}
