/*
 * Tests the profile editor in two ways: its controller alone with a stubbed `updateProfile`, and
 * the real screen opened inside the profile fixture over a fake HTTP back end. Controller cases
 * check when saving is allowed and which payload is sent, including trimming and the age category
 * derived from the selected level; a second test checks that a save already running blocks
 * another. Screen tests open the editor as a learner would and type, pick chips and click save.
 * They then check the PUT body, the name on the profile card, failure handling, a pupil's
 * read-only form and where the back button leads.
 */
#include "app/features/profile/presentation/controllers/edit_profile_controller.h"
#include "app/features/profile/presentation/screens/edit_profile_screen.h"
#include "app/features/profile/presentation/screens/profile_view.h"
#include "app/shared/widgets/buttons/round_icon_button.h"
#include "app/features/profile/presentation/widgets/edit_profile_avatar.h"
#include "app/features/profile/presentation/widgets/edit_profile_form.h"
#include "app/features/profile/presentation/widgets/user_profile_card.h"
#include "app/shared/widgets/forms/app_text_field.h"
#include "app/shared/widgets/navigation/app_header.h"
#include "app/shared/widgets/onboarding/level_picker.h"
#include "app/shared/widgets/onboarding/onboarding_action_button.h"
#include "tests/profile/profile_fixture.h"

namespace {

// One controller case: starting name and level, the edits to apply, whether saving is then
// allowed, and the single payload expected when it is.
struct EditCase {
    const char *label;
    const char *initialName;
    std::optional<QString> initialLevel;
    std::function<void(EditProfileController &)> edit;
    bool canSave;
    UpdateProfilePayload payload;
};

// Range and category default to none, matching a payload without a level.
UpdateProfilePayload payloadOf(const char *name, std::optional<QString> range = std::nullopt,
                               std::optional<QString> category = std::nullopt)
{
    UpdateProfilePayload p;
    p.displayName = QString::fromUtf8(name);
    p.ageRange = range;
    p.ageCategory = category;
    return p;
}

// A users row for the fixture's session learner "u1", so the editor reads its name, email and
// level from the database.
UsersCompanion storedLearner(const char *name, std::optional<QString> level)
{
    UsersCompanion row = UsersCompanion::insert(QStringLiteral("u1"), QStringLiteral("ada@example.com"), QString::fromUtf8(name));
    row.ageRange = level;
    row.avatarKey = QStringLiteral("avatar_03");
    return row;
}

class EditProfileTest : public ProfileFixture {
protected:
    // From "/" as a learner would: the profile tab, then the card's edit button.
    EditProfileScreen *openEditor(ProfileOptions options)
    {
        open(options);
        openProfileTab();
        // Returns null, instead of crashing, when the home or its tab view is missing, so the
        // test's `ASSERT_TRUE` reports it.
        auto *view = home() ? qobject_cast<ProfileView *>(home()->tabView()) : nullptr;
        if (!view)
            return nullptr;
        click(view->card()->cornerButton());
        return top<EditProfileScreen>();
    }
    void typeName(EditProfileScreen *screen, const QString &text)
    {
        QWidget *editor = screen->form()->nameField()->editor();
        editor->setFocus(Qt::MouseFocusReason);
        // End puts the cursor after the existing name, so the typed text is appended.
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClicks(editor, text);
        settle();
    }
};

} // namespace

TEST(EditProfileController, SaveIsOffedWhenNothingChangedAndThePayloadCarriesTheLevel)
{
    const QList<EditCase> cases{
        {"trailing blanks", "Ada", QStringLiteral("Novice"), [](EditProfileController &c) { c.setName(QStringLiteral("Ada   ")); },
         false, {}},
        {"surrounding blanks", "Ada", std::nullopt, [](EditProfileController &c) { c.setName(QStringLiteral("  Ada ")); }, false, {}},
        {"chip changed back", "Ada", QStringLiteral("Novice"),
         [](EditProfileController &c) {
             c.selectLevel(QStringLiteral("Master"));
             c.selectLevel(QStringLiteral("Novice"));
         },
         false, {}},
        {"blank name", "Ada", std::nullopt, [](EditProfileController &c) { c.setName(QStringLiteral("   ")); }, false, {}},
        {"no stored level", "Ada", std::nullopt, [](EditProfileController &c) { c.setName(QStringLiteral(" Ada King ")); }, true,
         payloadOf("Ada King")},
        {"unknown stored level", "Ada", QStringLiteral("Wizard"), [](EditProfileController &c) { c.setName(QStringLiteral("Ada K")); },
         true, payloadOf("Ada K", QStringLiteral("Wizard"), QStringLiteral("beginner"))},
        {"level only", "Ada", QStringLiteral("Novice"), [](EditProfileController &c) { c.selectLevel(QStringLiteral("Challenger")); },
         true, payloadOf("Ada", QStringLiteral("Challenger"), QStringLiteral("advanced"))},
    };
    for (const EditCase &c : cases) {
        QList<UpdateProfilePayload> sent;
        EditProfileController::Dependencies d;
        d.updateProfile = [&sent](UpdateProfilePayload p) -> QCoro::Task<VoidResult> {
            sent << p;
            co_return VoidResult{};
        };
        EditProfileController controller(std::move(d), QString::fromUtf8(c.initialName), c.initialLevel);
        c.edit(controller);
        EXPECT_EQ(controller.state().canSave(), c.canSave) << c.label;
        // `save()` is called even when saving is not allowed; it then returns no value and sends
        // nothing.
        const VoidResult result = runTask(controller.save());
        EXPECT_EQ(result.has_value(), c.canSave) << c.label;
        // The payload name is trimmed: " Ada King " is sent as "Ada King", and a case with an
        // unknown stored level still sends it with the "beginner" category.
        EXPECT_EQ(sent, c.canSave ? QList<UpdateProfilePayload>{c.payload} : QList<UpdateProfilePayload>{}) << c.label;
        // Whether or not a save ran, `isSaving` is false again afterwards.
        EXPECT_FALSE(controller.state().isSaving) << c.label;
    }
}

TEST(EditProfileController, ASecondSaveWhileOneRunsSendsNothing)
{
    int calls = 0;
    auto release = std::make_shared<CycleCompletion>();
    EditProfileController::Dependencies d;
    // Each call is counted and then blocks on `release` before failing, so the first save stays in
    // progress while the second is tried.
    d.updateProfile = [&calls, release](UpdateProfilePayload) -> QCoro::Task<VoidResult> {
        ++calls;
        auto wait = release->wait();
        co_await std::move(wait);
        co_return std::unexpected(Failure::server(QStringLiteral("Server error")));
    };
    EditProfileController controller(std::move(d), QStringLiteral("Ada"), std::nullopt);
    controller.setName(QStringLiteral("Ada King"));
    QCoro::Task<VoidResult> first = controller.save();
    EXPECT_TRUE(controller.state().isSaving) << "published before anything is awaited";
    // The second save fails at once without calling `updateProfile`.
    EXPECT_FALSE(runTask(controller.save()).has_value());
    release->complete();
    EXPECT_FALSE(runTask(std::move(first)).has_value());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(controller.state().name, QStringLiteral("Ada King")) << "a failed save keeps the values";
    // After the failure the edit still differs from the stored name, so save is allowed again.
    EXPECT_TRUE(controller.state().canSave());
}

TEST_F(EditProfileTest, ASavedNameShowsOnTheProfileTabAfterwards)
{
    http.on(QStringLiteral("PUT"), QStringLiteral("/users/me"), FakeReply::json(200, QJsonObject{}));
    EditProfileScreen *screen = openEditor({.storedUser = storedLearner("Ada", QStringLiteral("Novice"))});
    ASSERT_TRUE(screen);
    // The fixture's default 1366x768 window gives the landscape layout.
    EXPECT_TRUE(screen->isLandscapeLayout());
    EXPECT_EQ(screen->form()->nameField()->text(), QStringLiteral("Ada"));
    EXPECT_EQ(screen->form()->emailField()->text(), QStringLiteral("ada@example.com"));
    EXPECT_FALSE(screen->form()->emailField()->isFieldEnabled());
    // Nothing has been edited yet, so save starts disabled.
    EXPECT_FALSE(screen->saveButton()->isActionEnabled());
    save(QStringLiteral("edit-profile"), QStringLiteral("landscape"));

    typeName(screen, QStringLiteral(" king"));
    // The field capitalises words as they are typed, so " king" becomes " King".
    EXPECT_EQ(screen->form()->nameField()->text(), QStringLiteral("Ada King")) << "title case as typed";
    ASSERT_TRUE(screen->saveButton()->isActionEnabled());
    click(screen->saveButton());
    // A successful save leaves the editor and returns to the home with its tab view.
    ASSERT_TRUE(waitFor([&] { return home() && home()->tabView(); }));
    const QJsonObject body = http.requests(QStringLiteral("PUT"), QStringLiteral("/users/me")).first().json().toObject();
    // The body carries the stored "Novice" level as ageRange with its "beginner" category,
    // although only the name changed.
    EXPECT_EQ(body, (QJsonObject{{"displayName", "Ada King"}, {"ageCategory", "beginner"}, {"ageRange", "Novice"}}));
    auto *view = qobject_cast<ProfileView *>(home()->tabView());
    ASSERT_TRUE(view);
    EXPECT_TRUE(waitFor([&] { return view->card()->nameText() == QStringLiteral("Ada King"); }));
}

TEST_F(EditProfileTest, AFailedSaveKeepsTheScreenAndItsValues)
{
    http.on(QStringLiteral("PUT"), QStringLiteral("/users/me"), FakeReply::error(500, QStringLiteral("INTERNAL_ERROR"), QStringLiteral("boom")));
    // A 700x1000 window is taller than wide, giving the portrait layout.
    EditProfileScreen *screen = openEditor({.size = QSize(700, 1000), .storedUser = storedLearner("Ada", std::nullopt)});
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->isLandscapeLayout());
    ASSERT_TRUE(screen->form()->levelPicker());
    // The third chip selects "Challenger"; `click` asserts if the picker has fewer chips.
    click(screen->form()->levelPicker()->chips().value(2));
    EXPECT_EQ(screen->controller()->state().selectedLevel, QStringLiteral("Challenger"));
    save(QStringLiteral("edit-profile"), QStringLiteral("portrait"));
    click(screen->saveButton());
    // A message shown by the messenger marks that the failure was reported.
    ASSERT_TRUE(waitFor([&] { return messenger->current() != nullptr; }));
    // The editor stays on top after the failure.
    EXPECT_EQ(top<EditProfileScreen>(), screen);
    EXPECT_EQ(screen->controller()->state().selectedLevel, QStringLiteral("Challenger"));
    EXPECT_TRUE(screen->saveButton()->isActionEnabled());

    // Back with the header goes to the page below.
    click(screen->header()->backButton());
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/"));
}

TEST_F(EditProfileTest, APupilCanOnlyChangeTheAvatar)
{
    EditProfileScreen *screen = nullptr;
    open({.user = AuthUser{.uid = QStringLiteral("u1"), .displayName = QStringLiteral("Ben")}, .pupil = true});
    // Pushed directly, since a pupil's route here is not through the card's button.
    router->push(QStringLiteral("/edit-profile"));
    settle();
    screen = top<EditProfileScreen>();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->form()->nameField()->isFieldEnabled());
    // A pupil gets no level picker at all, and with name and level locked, save stays disabled.
    EXPECT_FALSE(screen->form()->levelPicker());
    EXPECT_FALSE(screen->saveButton()->isActionEnabled());
    click(screen->avatar()->badge());
    // The avatar badge opens avatar registration in editing mode.
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/register-avatar?isEditing=true"));
}

TEST_F(EditProfileTest, OpenedAloneBackGoesHome)
{
    open({.user = AuthUser{.uid = QStringLiteral("u1"), .displayName = QStringLiteral("Ada")}});
    // `go` opens the editor as the only page, with nothing below it, so back must fall back to the
    // home.
    router->go(QStringLiteral("/edit-profile"));
    settle();
    EditProfileScreen *screen = top<EditProfileScreen>();
    ASSERT_TRUE(screen);
    click(screen->header()->backButton());
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/"));
    EXPECT_TRUE(home());
}
