/*
 * Drives the personal sign-in, sign-up, password-reset and registration screens through keyboard,
 * mouse and accessibility input. The controllers are real, but their sign-in, backend-login and
 * registration dependencies are lambdas that append what they receive to the fixture's calls, sent
 * and advanced lists, which each test reads after driving the widgets. Scripted sign-ins wait 100
 * ms on the fixture's fake time, so a result appears only after time->advance, usually as the
 * snack bar text read through snackBar(). One test instead wires the real repository to a fake
 * server that never replies, to check the thirty-second reply time-out. After every test, the
 * destructor checks that no typed password reached the captured log.
 */
#include "app/features/auth/data/repositories/auth_repository_impl.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/auth/presentation/controllers/registration_controller.h"
#include "app/features/auth/presentation/notifiers/registration_notifier.h"
#include "app/features/auth/presentation/screens/forgot_password_screen.h"
#include "app/features/auth/presentation/screens/login_screen.h"
#include "app/features/auth/presentation/screens/personal_login_view.h"
#include "app/features/auth/presentation/screens/registration_avatar_screen.h"
#include "app/features/auth/presentation/screens/registration_basic_info_screen.h"
#include "app/features/auth/presentation/screens/signup_screen.h"
#include "app/features/auth/presentation/widgets/auth_primary_button.h"
#include "app/features/auth/presentation/widgets/auth_success_dialog.h"
#include "app/shared/widgets/buttons/prompt_link_row.h"
#include "app/shared/widgets/buttons/text_link_button.h"
#include "app/shared/widgets/forms/social_auth_button.h"
#include "app/shared/widgets/forms/app_text_field.h"
#include "app/shared/widgets/forms/auth_divider.h"
#include "app/shared/widgets/typography/app_text.h"
#include "app/shared/widgets/forms/text_editing_controller.h"
#include "app/shared/widgets/onboarding/avatar_selection_grid.h"
#include "app/shared/widgets/onboarding/level_picker.h"
#include "app/shared/widgets/onboarding/onboarding_action_button.h"
#include "app/shared/widgets/onboarding/onboarding_step_layout.h"
#include "tests/auth/accounts_fixture.h"
#include "tests/support/fake_network_info.h"

#include <QAccessible>
#include <QJsonObject>

namespace {

using namespace std::chrono_literals;

// The failure every scripted sign-in returns for any password but the accepted one; the snack bar
// text is compared against it.
const QString kWrong = QStringLiteral("Incorrect email or password. Please try again.");

// The personal screens in the kit's root window; sign-ins and the backend login are scripted and take
// 100 ms of fake time, so a second Enter meets a running sign-in.
class PersonalScreensTest : public AccountsFixture {
protected:
    // Runs after each test body: neither the accepted password nor the rejected one may appear
    // anywhere in the captured log.
    ~PersonalScreensTest() override
    {
        for (const char *secret : {"secret1", "wr0ng"})
            EXPECT_FALSE(LogCapture::contains(QString::fromLatin1(secret))) << secret;
    }
    // Routes all three sign-in paths through attempt(), tagged "in ", "up " or "google", so calls
    // shows which path ran and with which e-mail; sessionStatus reads the status field that a
    // successful attempt changes.
    std::shared_ptr<AuthController> authController()
    {
        AuthController::Dependencies d;
        d.signInWithEmail = [this](QString email, QString password) { return attempt(QStringLiteral("in ") + email, password); };
        d.signUpWithEmail = [this](QString email, QString password) { return attempt(QStringLiteral("up ") + email, password); };
        d.signInWithGoogle = [this]() { return attempt(QStringLiteral("google"), QString()); };
        d.sessionStatus = [this]() { return status; };
        // The aliasing shared_ptr constructor keeps the fixture's fake time alive while handing
        // out its TimerFactory view, so the controller's timers run on the clock the tests
        // advance.
        d.timers = std::shared_ptr<TimerFactory>(time, time.get());
        return std::make_shared<AuthController>(std::move(d));
    }
    // Records the call before pausing, so a test sees it right after pressing, then waits 100 ms
    // of fake time; nothing resolves until time->advance(100ms). Only "secret1" succeeds, and
    // success moves status to needsBasicInfo for the next session read.
    QCoro::Task<VoidResult> attempt(QString what, QString password)
    {
        calls << what;
        QCoro::Task<void> pause = time->sleep(100ms);
        co_await std::move(pause);
        if (password != QStringLiteral("secret1"))
            co_return std::unexpected(Failure::auth(kWrong));
        status = SessionStatus::needsBasicInfo;
        co_return VoidResult{};
    }
    // Backend logins and avatar updates append their JSON bodies to sent, status advances append
    // to advanced, and the current account e-mail is always present.
    std::shared_ptr<RegistrationController> registrationController()
    {
        RegistrationController::Dependencies d;
        d.registration = std::make_shared<RegistrationNotifier>();
        // Answers at once with an empty object, so a save finishes without advancing fake time.
        d.loginToBackend = [this](LoginPayload payload) -> QCoro::Task<Result<QJsonValue>> {
            sent << toJson(payload);
            co_return QJsonValue(QJsonObject{});
        };
        d.currentEmail = []() { return std::optional<QString>(QStringLiteral("ada@example.com")); };
        d.advanceRegistrationStatus = [this](QString s) -> QCoro::Task<void> {
            advanced << s;
            co_return;
        };
        d.updateAvatar = [this](QString key) -> QCoro::Task<VoidResult> {
            sent << QJsonObject{{"avatarKey", key}};
            co_return VoidResult{};
        };
        return std::make_shared<RegistrationController>(std::move(d));
    }
    // Returns the message of the bar currently shown over the navigator, or an empty string when
    // there is no messenger or no bar, so tests can check that nothing is shown yet.
    QString snackBar() const
    {
        SnackBarMessenger *m = SnackBarMessenger::of(navigator);
        return m && m->current() ? m->current()->message() : QString();
    }
    // Focuses the field's editor first, then sends the text as key clicks to it, as a user
    // clicking into the field and typing would.
    static void type(AppTextField *field, const QString &text)
    {
        field->editor()->setFocus();
        QTest::keyClicks(field->editor(), text);
    }

    // Starts unauthenticated; attempt() sets needsBasicInfo on success.
    SessionStatus status = SessionStatus::unauthenticated;
    // Each sign-in path's tag and e-mail, in call order.
    QStringList calls;
    // JSON bodies of backend logins and avatar updates, in the order they were sent.
    QList<QJsonObject> sent;
    // Registration statuses given to advanceRegistrationStatus, in order.
    QStringList advanced;
};

// A trailing-blank e-mail and a five-character wrong password, then a held Enter: only one sign-in
// starts, and after the failure both fields keep their text and the password field gets the focus
// back.
TEST_F(PersonalScreensTest, WrongPasswordKeepsTheFieldsAndTheFocus)
{
    auto *view = new PersonalLoginView(authController(), false, {});
    openRoot(view);
    EXPECT_TRUE(view->emailField()->editorHasFocus()) << "the form opens on its first field";
    // A trailing blank: enabled (the rule trims) while the field's message does not trim.
    QTest::keyClicks(view->emailField()->editor(), QStringLiteral("ada@example.com "));
    // Return in the e-mail field moves the focus on to the password field instead of submitting.
    QTest::keyClick(view->emailField()->editor(), Qt::Key_Return);
    EXPECT_TRUE(view->passwordField()->editorHasFocus());
    QTest::keyClicks(view->passwordField()->editor(), QStringLiteral("wr0ng"));
    // Both field messages show while typing, yet neither blocks the button: the e-mail message
    // sees the untrimmed text, and "wr0ng" has 5 characters, one short of 6.
    EXPECT_EQ(view->emailField()->errorText(), QStringLiteral("Enter a valid email address"));
    EXPECT_EQ(view->passwordField()->errorText(), QStringLiteral("Password must be at least 6 characters"));
    EXPECT_TRUE(view->signInButton()->isActionEnabled()) << "five characters still sign in";
    save(QStringLiteral("login-personal"), QStringLiteral("filled"));
    // The first Return starts a sign-in that runs for 100 ms of fake time; the other two arrive
    // while it runs and must not start another, so calls holds one entry.
    for (int i = 0; i < 3; ++i) // a held Enter
        QTest::keyClick(view->passwordField()->editor(), Qt::Key_Return);
    EXPECT_EQ(calls, QStringList{QStringLiteral("in ada@example.com")}) << "one sign-in, the e-mail trimmed";
    // Ends the scripted pause so the rejection reaches the view.
    time->advance(100ms);
    EXPECT_EQ(snackBar(), kWrong);
    // The trailing blank is still in the field: only the value sent was trimmed.
    EXPECT_EQ(view->emailField()->text(), QStringLiteral("ada@example.com "));
    EXPECT_EQ(view->passwordField()->text(), QStringLiteral("wr0ng"));
    EXPECT_TRUE(view->passwordField()->editorHasFocus()) << "the focus is back";
    EXPECT_TRUE(view->signInButton()->isActionEnabled());
    save(QStringLiteral("login-personal"), QStringLiteral("wrong-password"));
}

// E-mail and password that an assistive tool enters through the accessibility interface count as typed.
TEST_F(PersonalScreensTest, TextAnAssistiveToolEntersCountsAsTyped)
{
    // The full login screen rather than the bare view; personalView() gives the form inside it.
    LoginScreen::Inputs inputs;
    inputs.controller = authController();
    auto *screen = new LoginScreen(*container, std::move(inputs));
    openRoot(screen);
    PersonalLoginView *view = screen->personalView();
    // With both fields empty the button is disabled, so enabling it later can only come from the
    // accessible text.
    ASSERT_FALSE(view->signInButton()->isActionEnabled());
    // setText on the editor's accessibility interface sets the value without any key event, so the
    // form's enabled state has to follow text changes, not key presses.
    for (const auto &[field, text] : {std::pair{view->emailField(), QStringLiteral("ada@example.com")},
                                      std::pair{view->passwordField(), QStringLiteral("secret1")}})
        QAccessible::queryAccessibleInterface(field->editor())->setText(QAccessible::Value, text);
    EXPECT_TRUE(view->signInButton()->isActionEnabled());
    view->signInButton()->press();
    EXPECT_EQ(calls, QStringList{QStringLiteral("in ada@example.com")});
}

// The error snack bar of a failed sign-in covers no control of the page, no field with its message and no text of
// the form, in the program's default window and on a common laptop screen; the page's "Sign Up" link still takes
// a click.
TEST_F(PersonalScreensTest, TheErrorSnackBarCoversNoControlOrMessageOfThePage)
{
    // One pass per window size, each with a fresh screen and window, so the layouts are checked
    // separately.
    for (const QSize size : {QSize(1093, 680), QSize(1366, 768)}) {
        SCOPED_TRACE(size.width());
        int toSignUp = 0;
        LoginScreen::Inputs inputs;
        inputs.controller = authController();
        inputs.toSignUp = [&] { ++toSignUp; };
        inputs.googleAvailable = true; // as the program offers it
        auto *screen = new LoginScreen(*container, std::move(inputs));
        // Deletes the current window before openRoot opens a new one at this pass's size.
        delete window;
        openRoot(screen, size);
        PersonalLoginView *view = screen->personalView();
        type(view->emailField(), QStringLiteral("ada@example.com"));
        type(view->passwordField(), QStringLiteral("wr0ng"));
        // Return on the password field submits; "wr0ng" is rejected once the 100 ms pause ends.
        QTest::keyClick(view->passwordField()->editor(), Qt::Key_Return);
        time->advance(100ms);
        ASSERT_EQ(snackBar(), kWrong);
        // The password message has to be visible so that its field's rectangle, message included,
        // is among those checked against the bar.
        ASSERT_TRUE(view->passwordField()->errorText()) << "the short password's message shows under its field";
        save(QStringLiteral("login-personal"), QStringLiteral("error-snack-bar"));
        SnackBarView *bar = SnackBarMessenger::of(navigator)->current();
        // The bar's rectangle in window coordinates; every other widget is mapped the same way, so
        // the intersection test compares like with like.
        const QRect barRect(bar->mapTo(window, QPoint(0, 0)), bar->size());
        ASSERT_TRUE(window->rect().contains(barRect));
        // What takes the keyboard (tabs, buttons, links, editors), each field whole, its message included, and
        // every line of text of the form (the fields' labels, the "or" between the two ways in).
        QList<QWidget *> inSight;
        // Keeps visible widgets that take tab focus, every text field, and the view's text lines
        // and divider; outside the view, only focusable widgets and fields count.
        for (QWidget *w : screen->findChildren<QWidget *>())
            if (w->isVisible()
                && ((w->focusPolicy() & Qt::TabFocus) || qobject_cast<AppTextField *>(w)
                    || (view->isAncestorOf(w) && (qobject_cast<AppText *>(w) || qobject_cast<AuthDivider *>(w)))))
                inSight << w;
        // Guards the collection itself: a control missing from inSight would pass the overlap
        // check below unchecked.
        for (QWidget *w : QList<QWidget *>{view->forgotButton(), view->signInButton(), view->signUpRow()->link(),
                                           view->passwordField(), view->googleButton()})
            ASSERT_TRUE(inSight.contains(w)) << w->metaObject()->className();
        // The texts gathered here show that the field labels are among the checked widgets.
        QStringList texts;
        for (QWidget *w : std::as_const(inSight))
            if (auto *text = qobject_cast<AppText *>(w))
                texts << text->text();
        ASSERT_TRUE(texts.contains(QStringLiteral("Email Address"))) << texts.join(QLatin1Char('|')).toStdString();
        // Exactly one divider, and it must be among the widgets checked.
        ASSERT_EQ(view->findChildren<AuthDivider *>().size(), 1);
        ASSERT_TRUE(inSight.contains(view->findChild<AuthDivider *>()));
        for (QWidget *w : std::as_const(inSight)) {
            const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
            EXPECT_FALSE(barRect.intersects(r)) << w->metaObject()->className() << " " << w->accessibleName().toStdString()
                                                << ": bar " << barRect.top() << ".." << barRect.bottom() << ", control "
                                                << r.top() << ".." << r.bottom();
        }
        // A real click at the link's centre reaches whatever widget is on top there, so toSignUp
        // becoming 1 shows that the bar does not sit over the link.
        const QRect linkRect(view->signUpRow()->link()->mapTo(window, QPoint(0, 0)), view->signUpRow()->link()->size());
        ASSERT_TRUE(window->rect().contains(linkRect));
        clickInWindow(window, linkRect.center());
        EXPECT_EQ(toSignUp, 1);
    }
}

// The real repository, remote data source and identity client against a route that never replies:
// the sign-in stays busy with no message through 29 s and ends in the network-error text at 30 s.
TEST_F(PersonalScreensTest, AnIdentityServiceThatNeverAnswersEndsInTheNetworkErrorAfterThirtySeconds)
{
    const QString route = QStringLiteral("/identity/v1/accounts:signInWithPassword");
    server.on(QStringLiteral("POST"), route, FakeReply::neverAnswer());
    // The identity and token services are placed under the fake server's base URL, and the
    // fixture's fake time is passed in both of the last two slots, so the client's time-outs run
    // on the clock the test advances.
    auto accountStore = std::make_shared<IdentityClient>(IdentityClient::Config{
        server.baseUrl() + QStringLiteral("/identity/v1"), server.baseUrl() + QStringLiteral("/securetoken/v1"),
        QStringLiteral("test-api-key"), keys, time, time});
    auto repository = std::make_shared<AuthRepositoryImpl>(std::make_shared<AuthRemoteDataSource>(accountStore, client(true), nullptr),
                                                           database, std::make_shared<FakeNetworkInfo>(), nullptr);
    AuthController::Dependencies d;
    d.signInWithEmail = [repository](QString email, QString password) { return repository->signInWithEmail(email, password); };
    d.signUpWithEmail = [repository](QString email, QString password) { return repository->signUpWithEmail(email, password); };
    d.signInWithGoogle = [repository]() { return repository->signInWithGoogle(); };
    // The session stays unauthenticated throughout; nothing here moves it.
    d.sessionStatus = []() { return SessionStatus::unauthenticated; };
    d.timers = std::shared_ptr<TimerFactory>(time, time.get());
    auto controller = std::make_shared<AuthController>(std::move(d));
    auto *view = new PersonalLoginView(controller, false, {});
    openRoot(view);
    type(view->emailField(), QStringLiteral("ada@example.com"));
    type(view->passwordField(), QStringLiteral("secret1"));
    QTest::keyClick(view->passwordField()->editor(), Qt::Key_Return);
    // The request is out once its reply time-out runs; the server reads it when its socket is next served.
    ASSERT_TRUE(waitUntil([&] { return time->hasActiveTimer(std::chrono::seconds(30)); }));
    ASSERT_TRUE(waitUntil([&] { return server.count(QStringLiteral("POST"), route) >= 1; }));
    // Exactly one POST reaches the route for the single Return.
    EXPECT_EQ(server.count(QStringLiteral("POST"), route), 1);
    // One second short of the time-out: still busy and no message.
    time->advance(29s);
    EXPECT_TRUE(controller->isBusy());
    EXPECT_TRUE(snackBar().isEmpty());
    // The last second fires the 30 s reply time-out; the failure then reaches the controller
    // asynchronously, hence the wait.
    time->advance(1s);
    ASSERT_TRUE(waitUntil([&] { return !controller->isBusy(); }));
    // A reply that never comes is reported with the same text as a missing connection.
    EXPECT_EQ(snackBar(), QStringLiteral("No internet connection"));
    EXPECT_TRUE(view->signInButton()->isActionEnabled());
    // The failed sign-in leaves no user in the identity client.
    EXPECT_FALSE(accountStore->currentUser());
}

// The confirmation must equal the password exactly before sign-up can start, and a match then
// starts one sign-up that sets the session status.
TEST_F(PersonalScreensTest, SignUpNeedsTheSameConfirmation)
{
    int toLogin = 0;
    auto *screen = new SignupScreen(authController(), false, [&toLogin]() { ++toLogin; });
    openRoot(screen);
    type(screen->emailField(), QStringLiteral("ada@example.com"));
    type(screen->passwordField(), QStringLiteral("secret1"));
    // Differs from the password only in the case of its first letter.
    type(screen->confirmField(), QStringLiteral("Secret1"));
    EXPECT_FALSE(screen->signUpButton()->isActionEnabled()) << "letter case counts";
    EXPECT_EQ(screen->confirmField()->errorText(), QStringLiteral("Passwords do not match"));
    save(QStringLiteral("signup"), QStringLiteral("mismatch"));
    // Return while the passwords differ starts nothing.
    QTest::keyClick(screen->confirmField()->editor(), Qt::Key_Return);
    EXPECT_TRUE(calls.isEmpty());
    // Text set through the field's controller, without keys, still re-runs the match check and
    // enables the submit.
    screen->confirmField()->controller()->setText(QStringLiteral("secret1"));
    QTest::keyClick(screen->confirmField()->editor(), Qt::Key_Return);
    EXPECT_EQ(calls, QStringList{QStringLiteral("up ada@example.com")});
    // 400 ms covers the 100 ms pause; success has moved status to needsBasicInfo.
    time->advance(400ms);
    EXPECT_EQ(status, SessionStatus::needsBasicInfo);
}

TEST_F(PersonalScreensTest, AResetLinkIsSentAndTheScreenGoesBack)
{
    QStringList mails;
    int backs = 0;
    ForgotPasswordScreen::Actions actions;
    // Records each address the screen asks to send a reset link to.
    actions.sendResetEmail = [&mails](QString email) -> QCoro::Task<VoidResult> {
        mails << email;
        co_return VoidResult{};
    };
    // Counts the screen's back requests and reports that each one went back.
    actions.back = [&backs]() {
        ++backs;
        return true;
    };
    auto *screen = new ForgotPasswordScreen(actions);
    openRoot(screen);
    // An empty address keeps the button disabled.
    EXPECT_FALSE(screen->sendButton()->isActionEnabled());
    // Blanks on both sides; the address sent and the one in the snack bar are trimmed.
    QTest::keyClicks(screen->emailField()->editor(), QStringLiteral(" ada@example.com "));
    save(QStringLiteral("forgot-password"), QStringLiteral("filled"));
    QTest::keyClick(screen->emailField()->editor(), Qt::Key_Return);
    // The screen goes back by itself once Return has sent the link; the snack bar is still shown
    // over the navigator afterwards.
    ASSERT_TRUE(waitUntil([&] { return backs == 1; }));
    EXPECT_EQ(mails, QStringList{QStringLiteral("ada@example.com")});
    EXPECT_EQ(snackBar(), QStringLiteral("Password reset link sent to ada@example.com"));
}

TEST_F(PersonalScreensTest, BasicInfoByKeyboard)
{
    // Two passes: with no prefill the name field shows and is typed; with a name from the account
    // the field is hidden and that name is sent.
    for (const NamePrefill &prefill : {NamePrefill{}, NamePrefill{QStringLiteral("Grace Hopper"), true}}) {
        // The list belongs to the fixture and outlives each controller, so it is emptied before
        // every pass.
        sent.clear();
        auto *screen = new RegistrationBasicInfoScreen(registrationController(), prefill, [] { return false; }, {});
        openRoot(screen);
        EXPECT_EQ(screen->isNameShown(), !prefill.fromAccount);
        if (screen->isNameShown()) {
            EXPECT_TRUE(screen->nameField()->editorHasFocus());
            QTest::keyClicks(screen->nameField()->editor(), QStringLiteral("ada"));
            // "ada" has 3 characters, not more than 3, so the message shows.
            EXPECT_EQ(screen->nameField()->errorText(), QStringLiteral("Name must be more than 3 characters"));
            QTest::keyClicks(screen->nameField()->editor(), QStringLiteral(" lovelace"));
            // The field capitalises each word as it is typed, so the lowercase entry becomes title
            // case.
            EXPECT_EQ(screen->nameField()->text(), QStringLiteral("Ada Lovelace")) << "words capitalised as typed";
        }
        EXPECT_FALSE(screen->continueButton()->isActionEnabled()) << "no level yet";
        // The third chip; Space on the focused chip selects it as "Challenger", which the
        // controller maps to the "advanced" category checked below.
        LevelChip *chip = screen->levelPicker()->chips()[2];
        chip->setFocus(Qt::TabFocusReason);
        QTest::keyClick(chip, Qt::Key_Space);
        EXPECT_EQ(screen->selectedLevel(), QStringLiteral("Challenger"));
        save(QStringLiteral("register-info"), prefill.fromAccount ? QStringLiteral("from-account") : QStringLiteral("typed"));
        screen->continueButton()->setFocus(Qt::TabFocusReason);
        // Return on the focused Continue button sends the single basic-info body.
        QTest::keyClick(screen->continueButton(), Qt::Key_Return);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].value(QStringLiteral("displayName")).toString(),
                  prefill.fromAccount ? QStringLiteral("Grace Hopper") : QStringLiteral("Ada Lovelace"));
        EXPECT_EQ(sent[0].value(QStringLiteral("ageCategory")).toString(), QStringLiteral("advanced"));
        // Deletes the window and clears the pointer so the next pass and the fixture see no stale
        // window.
        delete window;
        window = nullptr;
    }
}

TEST_F(PersonalScreensTest, AvatarEditingAndTheSuccessDialog)
{
    // Each size runs editing and then registering; the landscape size gives a 5-column grid, the
    // portrait one 4.
    for (QSize size : {QSize(1366, 768), QSize(700, 900)}) {
        // Editing with the fifth avatar: preselected, and only another one enables "Save Changes".
        RegistrationAvatarScreen::Actions editing;
        int backs = 0;
        editing.back = [&backs]() {
            ++backs;
            return true;
        };
        // Editing mode with index 4, the fifth avatar, preselected.
        auto *edit = new RegistrationAvatarScreen(registrationController(), true, 4, editing);
        openRoot(edit, size);
        EXPECT_EQ(edit->selected(), 4);
        EXPECT_FALSE(edit->layoutView()->actionButton()->isActionEnabled());
        // Another avatar enables saving; going back to the preselected one disables it again.
        edit->grid()->cells()[6]->activate();
        EXPECT_TRUE(edit->layoutView()->actionButton()->isActionEnabled());
        edit->grid()->cells()[4]->activate();
        EXPECT_FALSE(edit->layoutView()->actionButton()->isActionEnabled());
        // 1366 by 768 is wider than tall, so 5 columns; 700 by 900 gets 4.
        EXPECT_EQ(edit->grid()->columns(), size.width() > size.height() ? 5 : 4);
        save(QStringLiteral("register-avatar"), QStringLiteral("editing"));
        delete window;
        window = nullptr;

        RegistrationAvatarScreen::Actions registering;
        int finished = 0;
        registering.finishRegistration = [&finished]() { ++finished; };
        // Registering mode with no avatar preselected.
        auto *screen = new RegistrationAvatarScreen(registrationController(), false, std::nullopt, registering);
        openRoot(screen, size);
        // Cell 2 is the third avatar, sent as "avatar_03": the keys count from one.
        screen->grid()->cells()[2]->activate();
        screen->layoutView()->actionButton()->activate();
        auto *dialog = navigator->findChild<AuthSuccessDialog *>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(sent.last(), (QJsonObject{{"avatarKey", "avatar_03"}, {"registrationStatus", "completed"}}));
        save(QStringLiteral("register-avatar"), QStringLiteral("success"));
        // While the dialog is up, a back action is refused.
        EXPECT_EQ(navigator->maybePop(), Navigator::PopAttempt::refused) << "not dismissed by a back action";
        // Escape does not close it either: both routes remain.
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_EQ(navigator->routeCount(), 2);
        // Only Continue finishes: finishRegistration runs once and the dialog's route is popped,
        // leaving one.
        dialog->continueButton()->activate();
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(navigator->routeCount(), 1);
        delete window;
        window = nullptr;
    }
}

} // namespace
