/*
 * Checks the registration controller, the prefill helpers and the pupil onboarding controller
 * without widgets, each through a harness whose injected lambdas record request bodies and status
 * changes. Each returned task is wrapped in a TaskProbe; the scripted dependencies finish at once
 * unless the pupil harness's slow flag is set, so results can be read right after the call. The
 * basic-info save, registration completion, name prefill, avatar index and level-to-category
 * mapping are compared case by case against the JSON or values that would travel.
 */
#include "app/core/session/level_age_category.h"
#include "app/features/auth/presentation/controllers/registration_controller.h"
#include "app/features/auth/presentation/notifiers/registration_notifier.h"
#include "app/features/auth/presentation/utils/registration_prefill.h"
#include "app/features/school_auth/presentation/controllers/student_onboarding_controller.h"
#include "tests/support/fake_time.h"
#include "tests/support/task_probe.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The registration steps with the backend login and the session scripted; the bodies are compared as the
// JSON that would travel.
struct RegistrationHarness {
    // Shared with the controller, so a test can seed the registration state and read it back.
    std::shared_ptr<RegistrationNotifier> notifier = std::make_shared<RegistrationNotifier>();
    QList<QJsonObject> sent;
    QStringList advanced;
    // What currentEmail returns; reset it to leave the body without an e-mail.
    std::optional<QString> email = QStringLiteral("ada@example.com");
    // When set, the backend login fails with the network failure after recording its body.
    bool backendFails = false;
    std::unique_ptr<RegistrationController> controller;

    RegistrationHarness()
    {
        RegistrationController::Dependencies d;
        d.registration = notifier;
        // Records the body before choosing the outcome, so a failed save still shows what was
        // sent.
        d.loginToBackend = [this](LoginPayload payload) -> QCoro::Task<Result<QJsonValue>> {
            sent << toJson(payload);
            if (backendFails)
                co_return std::unexpected(Failure::network());
            co_return QJsonValue(QJsonObject{});
        };
        d.currentEmail = [this]() { return email; };
        d.advanceRegistrationStatus = [this](QString status) -> QCoro::Task<void> {
            advanced << status;
            co_return;
        };
        d.updateAvatar = [this](QString key) -> QCoro::Task<VoidResult> {
            sent << QJsonObject{{"avatarKey", key}};
            co_return VoidResult{};
        };
        controller = std::make_unique<RegistrationController>(std::move(d));
    }
};

TEST(RegistrationController, RequestsAsTheyTravel)
{
    {
        RegistrationHarness h;
        // One body with the name, the e-mail, the level label, its category and the next status;
        // the status then advances to avatarSelection and the notifier keeps the name and level.
        // The lowercase "novice" is not a known label, so it maps to "beginner" like the empty
        // one.
        TaskProbe<bool> saved(h.controller->saveBasicInfo(QStringLiteral("Ada"), QStringLiteral("novice")));
        EXPECT_EQ(saved.value(), true);
        ASSERT_EQ(h.sent.size(), 1);
        EXPECT_EQ(h.sent[0], (QJsonObject{{"displayName", "Ada"}, {"email", "ada@example.com"}, {"ageRange", "novice"},
                                          {"ageCategory", "beginner"}, {"registrationStatus", "avatarSelection"}}));
        EXPECT_EQ(h.advanced, QStringList{QStringLiteral("avatarSelection")});
        EXPECT_EQ(h.notifier->state(), (RegistrationState{QStringLiteral("Ada"), QStringLiteral("novice"), QString()}));
    }
    {
        RegistrationHarness h;
        // With no account e-mail, the body leaves out its key entirely.
        h.email.reset();
        TaskProbe<bool> saved(h.controller->saveBasicInfo(QStringLiteral("Ada"), QStringLiteral("Master")));
        EXPECT_FALSE(h.sent[0].contains(QStringLiteral("email"))) << "no account user, no email key";
        EXPECT_EQ(h.sent[0].value(QStringLiteral("ageCategory")).toString(), QStringLiteral("expert"));
    }
    {
        RegistrationHarness h;
        // Seeds earlier basic info, which completion clears back to the empty state.
        h.notifier->setBasicInfo(QStringLiteral("Novice"), QStringLiteral("Ada"));
        TaskProbe<bool> done(h.controller->completeRegistration(QStringLiteral("avatar_05")));
        EXPECT_EQ(done.value(), true);
        EXPECT_EQ(h.sent[0], (QJsonObject{{"avatarKey", "avatar_05"}, {"registrationStatus", "completed"}}));
        EXPECT_TRUE(h.advanced.isEmpty()) << "the success dialog advances the session";
        EXPECT_EQ(h.notifier->state(), RegistrationState{});
    }
    {
        RegistrationHarness h;
        h.backendFails = true;
        // The failed login makes the save return false, advances nothing, and leaves the failure's
        // text in the controller state.
        TaskProbe<bool> saved(h.controller->saveBasicInfo(QStringLiteral("Ada"), QStringLiteral("Novice")));
        EXPECT_EQ(saved.value(), false);
        EXPECT_TRUE(h.advanced.isEmpty()) << "a backend failure does not advance";
        EXPECT_EQ(h.controller->state().errorMessage(), QStringLiteral("No internet connection"));
    }
    // Labels match case-sensitively: "master" and the empty label both fall back to "beginner".
    const QList<std::pair<const char *, const char *>> levels{
        {"Novice", "beginner"}, {"Apprentice", "intermediate"}, {"Challenger", "advanced"},
        {"Master", "expert"},   {"master", "beginner"},         {"", "beginner"}};
    for (const auto &[label, category] : levels)
        EXPECT_EQ(ageCategoryForLevel(QString::fromLatin1(label)), QString::fromLatin1(category)) << label;
}

TEST(RegistrationPrefill, NameAndAvatar)
{
    struct NameCase {
        const char *name;
        std::optional<QString> displayName;
        QList<AccountProviderName> providers;
        NamePrefill expected;
    };
    // " Player " and "PLAYER" give no prefill; a 3-character name prefills with the flag false and
    // a 4-character one with it true, the flag that hides the name field; a blank-padded single
    // letter is trimmed; an empty display name falls back to the google.com provider's name, not
    // the password one's.
    const QList<NameCase> names{
        {"player with blanks", QStringLiteral(" Player "), {}, {}},
        {"PLAYER", QStringLiteral("PLAYER"), {}, {}},
        {"three characters", QStringLiteral("Ada"), {}, {QStringLiteral("Ada"), false}},
        {"four characters", QStringLiteral("Adam"), {}, {QStringLiteral("Adam"), true}},
        {"blanks and a letter", QStringLiteral("    a"), {}, {QStringLiteral("a"), false}},
        {"provider fallback", QString(), {{"password", "Pass"}, {"google.com", "Grace Hopper"}}, {QStringLiteral("Grace Hopper"), true}},
        {"no name anywhere", std::nullopt, {{"password", "Pass"}}, {}},
    };
    for (const NameCase &c : names)
        EXPECT_EQ(registrationNamePrefill(c.displayName, true, c.providers), c.expected) << c.name;

    // "avatar_NN" maps to index NN minus 1 for 1 through 12; "avatar_13", a URL, "avatar_0" and no
    // photo give no preselection.
    const QList<std::pair<std::optional<QString>, std::optional<int>>> avatars{
        {QStringLiteral("avatar_05"), 4}, {QStringLiteral("avatar_12"), 11}, {QStringLiteral("avatar_13"), std::nullopt},
        {QStringLiteral("https://example.com/a.png"), std::nullopt}, {QStringLiteral("avatar_0"), std::nullopt},
        {std::nullopt, std::nullopt}};
    for (const auto &[photo, index] : avatars)
        EXPECT_EQ(preselectedAvatarIndex(photo), index) << photo.value_or(QStringLiteral("none")).toStdString();
}

// The pupil's avatar step with the profile save and the session scripted.
struct PupilOnboardingHarness {
    // Reset it to run the save with no session.
    std::optional<QString> userId = QStringLiteral("p-1");
    int saves = 0;
    QList<QJsonObject> bodies;
    QStringList advanced;
    int ends = 0;
    // When set, the save still counts and records its call, then returns this failure.
    std::optional<Failure> saveFailure;
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    bool slow = false; // the save takes 100 ms of fake time
    std::unique_ptr<StudentOnboardingController> controller;

    PupilOnboardingHarness()
    {
        StudentOnboardingController::Dependencies d;
        d.userId = [this]() { return userId; };
        // Counts and records each save before the optional pause, so saves shows how many started,
        // not how many finished.
        d.saveAvatar = [this](QString key) -> QCoro::Task<VoidResult> {
            ++saves;
            bodies << QJsonObject{{"avatarKey", key}, {"registrationStatus", "completed"}};
            if (slow) {
                QCoro::Task<void> pause = time->sleep(std::chrono::milliseconds(100));
                co_await std::move(pause);
            }
            if (saveFailure)
                co_return std::unexpected(*saveFailure);
            co_return VoidResult{};
        };
        d.advanceRegistrationStatus = [this](QString status) -> QCoro::Task<void> {
            advanced << status;
            co_return;
        };
        d.endSession = [this]() -> QCoro::Task<void> {
            ++ends;
            co_return;
        };
        controller = std::make_unique<StudentOnboardingController>(std::move(d));
    }
};

TEST(StudentOnboardingController, SavesOnceAndOnlyWithASession)
{
    {
        PupilOnboardingHarness h;
        // The coroutine ignores complete()'s result and only marks its end, so the probe shows
        // whether the press finished.
        TaskProbe<bool> first([&h]() -> QCoro::Task<bool> {
            co_await h.controller->complete(QStringLiteral("avatar_03"));
            co_return true;
        }());
        EXPECT_EQ(h.saves, 1);
        EXPECT_EQ(h.advanced, QStringList{QStringLiteral("completed")});
        EXPECT_FALSE(h.controller->state().hasError());
    }
    {
        PupilOnboardingHarness h;
        h.slow = true;
        // Two presses in a row: the second arrives while the first save is paused for 100 ms;
        // after the advance only one save has run and both presses have finished.
        auto press = [&h]() -> QCoro::Task<bool> {
            co_await h.controller->complete(QStringLiteral("avatar_03"));
            co_return true;
        };
        TaskProbe<bool> first(press());
        TaskProbe<bool> second(press());
        EXPECT_TRUE(h.controller->state().isLoading());
        h.time->advance(std::chrono::milliseconds(100));
        EXPECT_EQ(h.saves, 1) << "Finish pressed twice";
        EXPECT_TRUE(first.done() && second.done());
    }
    {
        PupilOnboardingHarness h;
        // Without a user id, completing sends no save at all.
        h.userId.reset();
        TaskProbe<bool> none([&h]() -> QCoro::Task<bool> {
            co_await h.controller->complete(QStringLiteral("avatar_03"));
            co_return true;
        }());
        EXPECT_EQ(h.saves, 0) << "no user id, nothing sent";
    }
    {
        PupilOnboardingHarness h;
        // The failure's code has to survive into the controller state, and the status must not
        // advance.
        h.saveFailure = Failure::api(QStringLiteral("down"), QStringLiteral("SERVICE_UNAVAILABLE"));
        TaskProbe<bool> failed([&h]() -> QCoro::Task<bool> {
            co_await h.controller->complete(QStringLiteral("avatar_03"));
            co_return true;
        }());
        EXPECT_TRUE(h.advanced.isEmpty()) << "the status stays";
        ASSERT_TRUE(h.controller->state().hasError());
        EXPECT_EQ(h.controller->state().failure()->code, QStringLiteral("SERVICE_UNAVAILABLE"));
    }
}

} // namespace
