/*
 * Exercises SettingsScreen as reached from the profile tab, over ProfileFixture's app context with
 * a fake identity service, a fake HTTP server, a link launcher and a messenger. The tests check
 * that the audio switches write both the notifier state and its preference keys, and that these
 * survive endSession. They check that a pupil gets no account section, and that the legal rows
 * open the site's pages with a launch refusal only logged. They also check that the delete-account
 * form asks for a password only for password sign-in accounts.
 */
#include "app/core/providers/audio_settings_provider.h"
#include "app/core/services/audio_settings_notifier.h"
#include "app/features/profile/presentation/screens/profile_view.h"
#include "app/features/settings/presentation/screens/settings_screen.h"
#include "app/features/settings/presentation/widgets/delete_account_form.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/buttons/options_block.h"
#include "app/shared/widgets/forms/app_switch.h"
#include "app/shared/widgets/forms/app_text_field.h"
#include "app/shared/widgets/modals/modal_container.h"
#include "tests/profile/profile_fixture.h"
#include "tests/support/log_capture.h"

namespace {

// Used both to create and sign in the account and as the password typed into the delete form. The
// last test checks that it never reaches the log.
const QString kEmail = QStringLiteral("ada@example.com");
const QString kPassword = QStringLiteral("secret-pw");

// The learner used when a test passes no user of its own.
AuthUser settingsLearner()
{
    AuthUser user;
    user.uid = QStringLiteral("u1");
    user.displayName = QStringLiteral("Ada");
    user.email = kEmail;
    return user;
}

class SettingsScreenTest : public ProfileFixture {
protected:
    // From "/" as a learner would: the profile tab, then its "Settings" row.
    SettingsScreen *openSettings(ProfileOptions options = {})
    {
        if (!options.user)
            options.user = settingsLearner();
        open(options);
        openProfileTab();
        // Null when no profile view is shown, which each test asserts against.
        auto *view = home() ? qobject_cast<ProfileView *>(home()->tabView()) : nullptr;
        if (!view)
            return nullptr;
        click(view->preferencesSection()->findChildren<OptionRow *>().value(0));
        return top<SettingsScreen>();
    }
    // Creates the account and signs in with the password. When the wanted providers differ from
    // password alone, it sets them and reloads the client so it sees them. Returns the account's
    // uid.
    QString signInWith(const QStringList &providers)
    {
        const QString uid = identityService.addAccount(kEmail, kPassword);
        runTask(identityClient->signInWithPassword(kEmail, kPassword));
        if (providers != QStringList{QStringLiteral("password")}) {
            identityService.setProviders(uid, providers);
            runTask(identityClient->reload());
        }
        return uid;
    }
    // QList::value gives nullptr for an index past the end rather than reading out of range.
    static OptionRow *rowOf(OptionsBlock *block, int index) { return block->findChildren<OptionRow *>().value(index); }
    // The account section's first row opens the form; the result is null if none opened.
    DeleteAccountForm *openForm(SettingsScreen *screen)
    {
        click(rowOf(screen->accountSection(), 0));
        return screen->deleteForm();
    }
    // Settles after setting the text so canDelete reflects it when read.
    void typePassword(DeleteAccountForm *form, const QString &text)
    {
        form->passwordField()->controller()->setText(text);
        settle();
    }
};

} // namespace

TEST_F(SettingsScreenTest, AudioSwitchesReachTheNotifierAndTheirKeysAndOutliveASignOut)
{
    SettingsScreen *screen = openSettings();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->musicSwitch() && screen->effectsSwitch());
    EXPECT_TRUE(screen->musicSwitch()->value()) << "no stored flags: both on";
    EXPECT_TRUE(screen->effectsSwitch()->value());
    EXPECT_EQ(screen->musicSwitch()->accessibleName(), QStringLiteral("Background Music"));
    EXPECT_EQ(screen->effectsSwitch()->accessibleName(), QStringLiteral("Sound Effects"));
    save(QStringLiteral("settings"), QStringLiteral("personal"));

    // Music is toggled by a click and effects by Space with keyboard focus, so both input paths
    // reach the notifier.
    click(screen->musicSwitch());
    screen->effectsSwitch()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(screen->effectsSwitch(), Qt::Key_Space);
    settle();
    const auto audio = context->container->read(audioSettingsNotifierProvider);
    EXPECT_FALSE(audio->state().bgmEnabled);
    EXPECT_FALSE(audio->state().sfxEnabled);
    EXPECT_FALSE(screen->musicSwitch()->value());
    EXPECT_EQ(context->preferences->getBool(AudioSettingsNotifier::kBgmEnabledKey), std::optional<bool>(false));
    EXPECT_EQ(context->preferences->getBool(AudioSettingsNotifier::kSfxEnabledKey), std::optional<bool>(false));

    // The flags stay false in both preferences and notifier after the session ends.
    runTask(context->session()->endSession());
    settle();
    EXPECT_EQ(context->preferences->getBool(AudioSettingsNotifier::kBgmEnabledKey), std::optional<bool>(false));
    EXPECT_EQ(context->preferences->getBool(AudioSettingsNotifier::kSfxEnabledKey), std::optional<bool>(false));
    EXPECT_FALSE(context->container->read(audioSettingsNotifierProvider)->state().bgmEnabled);
}

TEST_F(SettingsScreenTest, APupilSeesNoAccountGroup)
{
    SettingsScreen *screen = openSettings({.pupil = true});
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->accountSection());
    save(QStringLiteral("settings"), QStringLiteral("pupil"));
}

TEST_F(SettingsScreenTest, LegalRowsOpenTheSitesPagesAndARefusalIsOnlyLogged)
{
    SettingsScreen *screen = openSettings();
    ASSERT_TRUE(screen);
    click(rowOf(screen->legalSection(), 0));
    click(rowOf(screen->legalSection(), 1));
    // Row 0 opens the privacy page and row 1 the terms page, under the site address the fixture
    // provides.
    EXPECT_EQ(launcher->opened, (QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:1/site/privacy")),
                                             QUrl(QStringLiteral("http://127.0.0.1:1/site/terms"))}));
    LogCapture::clear();
    // The launcher now refuses: the refusal is logged, no message is shown and the settings screen
    // stays on top.
    launcher->result = false;
    click(rowOf(screen->legalSection(), 1));
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("Could not launch http://127.0.0.1:1/site/terms")));
    EXPECT_FALSE(messenger->current()) << "the learner sees nothing";
    EXPECT_EQ(top<SettingsScreen>(), screen);
}

TEST_F(SettingsScreenTest, APasswordAccountTypesItsPasswordToDelete)
{
    http.on(QStringLiteral("DELETE"), QStringLiteral("/user/account"), FakeReply::json(200, QJsonObject{}));
    const QString uid = signInWith({QStringLiteral("password")});
    SettingsScreen *screen = openSettings();
    ASSERT_TRUE(screen);
    DeleteAccountForm *form = openForm(screen);
    ASSERT_TRUE(form);
    // Until a password is typed, the form can't delete and its button has no tap handler.
    ASSERT_TRUE(form->isPasswordRequired());
    EXPECT_FALSE(form->canDelete());
    EXPECT_FALSE(form->deleteButton()->hasOnTap());
    auto *card = qobject_cast<ModalContainer *>(ContextExtensions::currentModal()->child());
    ASSERT_TRUE(card && card->closeButton());
    EXPECT_EQ(card->closeButton()->accessibleName(), QStringLiteral("Close"));
    typePassword(form, QStringLiteral("x"));
    EXPECT_TRUE(form->canDelete());
    typePassword(form, QString());
    EXPECT_FALSE(form->canDelete()) << "cleared again";
    save(QStringLiteral("settings"), QStringLiteral("delete-password"));

    // A wrong password: the form is gone, the account stays, the learner stays here.
    typePassword(form, QStringLiteral("wrong-pw"));
    // The wrong password fails before any DELETE request reaches the server, and a message is
    // shown while the route stays on settings.
    click(form->deleteButton());
    EXPECT_FALSE(screen->deleteForm());
    ASSERT_TRUE(waitFor([&] { return messenger->current() != nullptr; }));
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/settings"));
    EXPECT_TRUE(identityService.account(uid));
    EXPECT_EQ(http.count(QStringLiteral("DELETE"), QStringLiteral("/user/account")), 0);

    LogCapture::clear();
    form = openForm(screen);
    ASSERT_TRUE(form);
    typePassword(form, kPassword);
    QTest::keyClick(form->deleteButton(), Qt::Key_Escape);
    // Gone at once with instant motion, else on its way out.
    const OverlayModal *leaving = ContextExtensions::currentModal();
    EXPECT_TRUE(!leaving || leaving->isDismissing()) << "Escape closes the form";
    // Removes the modal in case it is still dismissing, so the next openForm starts clean.
    ContextExtensions::removeModal();
    settle();
    EXPECT_TRUE(identityService.account(uid));

    form = openForm(screen);
    typePassword(form, kPassword);
    click(form->deleteButton());
    // The right password deletes the account, sends exactly one DELETE and moves to the sign-in
    // route.
    ASSERT_TRUE(waitFor([&] { return router->currentLocation() == QStringLiteral("/login"); }));
    EXPECT_FALSE(identityService.account(uid));
    EXPECT_EQ(http.count(QStringLiteral("DELETE"), QStringLiteral("/user/account")), 1);
    EXPECT_FALSE(LogCapture::contains(kPassword)) << "the password is never logged";
}

TEST_F(SettingsScreenTest, AnAccountWithoutPasswordSignInGetsNoFieldAndMayDeleteAtOnce)
{
    signInWith({QStringLiteral("google.com")});
    SettingsScreen *screen = openSettings();
    ASSERT_TRUE(screen);
    DeleteAccountForm *form = openForm(screen);
    ASSERT_TRUE(form);
    // A google.com-only account has no password field, so the form can delete at once.
    EXPECT_FALSE(form->isPasswordRequired());
    EXPECT_FALSE(form->passwordField());
    EXPECT_TRUE(form->canDelete());
    save(QStringLiteral("settings"), QStringLiteral("delete-no-password"));
    click(form->cancelButton());
    EXPECT_FALSE(screen->deleteForm());
}
