/*
 * Drives the student sign-in view by keyboard, fake clock and fake server, both alone and inside
 * the login screen's School tab. Each test gets a controller from makeController, then opens the
 * view with open or openOnTheLoginScreen, which move the fake clock by zero so the first frame
 * runs. The school search sheet is the current modal and is reached through sheet(). Tests that do
 * not need the sheet close it with Escape before doing anything else. Screenshots are saved under
 * "login-school" at named states, and the layout and accessibility checks read the widget tree
 * once it has settled.
 */
#include "app/core/session/session_lifecycle_service.h"
#include "app/features/school_auth/presentation/controllers/student_sign_in_controller.h"
#include "app/features/school_auth/presentation/screens/student_sign_in_view.h"
#include "app/features/school_auth/presentation/widgets/lockout_notice.h"
#include "app/features/school_auth/presentation/widgets/school_search_sheet.h"
#include "app/features/school_auth/presentation/widgets/selected_school_card.h"
#include "app/features/school_auth/presentation/widgets/sign_in_banner.h"
#include "app/features/school_auth/presentation/widgets/sign_in_button.h"
#include "app/features/school_auth/presentation/widgets/sign_in_footer.h"
#include "app/shared/widgets/accessibility/live_region.h"
#include "app/shared/widgets/animations/circular_progress.h"
#include "app/shared/widgets/buttons/pressable_widget.h"
#include "app/shared/widgets/buttons/text_link_button.h"
#include "app/shared/widgets/forms/app_text_field.h"
#include "app/shared/widgets/forms/text_editing_controller.h"
#include "app/shared/widgets/typography/app_text.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/auth/presentation/screens/login_screen.h"
#include "app/features/auth/presentation/widgets/login_tab_bar.h"
#include "tests/auth/accounts_fixture.h"
#include "tests/support/accessible_tree_check.h"
#include "tests/support/tab_chain.h"

#include <QScrollBar>

#include <QJsonDocument>

namespace {

// Always answers true; it is handed to LoginScreen as its schoolPreferred input in
// openOnTheLoginScreen.
const StateProvider<bool> schoolTabFirst(QStringLiteral("schoolTabFirst"), [](Ref &) { return true; });

using namespace std::chrono_literals;

// Builds on AccountsFixture's container, fake clock, fake server, window and helpers such as
// openRoot, save and waitUntil.
class StudentSignInViewTest : public AccountsFixture {
protected:
    // Only the repository is real, read from the container. Preparation always succeeds, ending
    // with an error does nothing and reports false, and results are dropped. build(setting) runs
    // before the controller is returned, so its state already reflects the workstation setting
    // when a view is made over it.
    std::shared_ptr<StudentSignInController> makeController(ClassroomWorkstationSetting setting = {})
    {
        StudentSignInController::Dependencies d;
        d.repository = container->read(studentAuthRepositoryProvider);
        d.clock = time;
        d.prepareStudentSignIn = []() -> QCoro::Task<bool> { co_return true; };
        // The one stub with an effect: a successful sign-in shows up only as a student session in
        // needsStudentOnboarding for the given user id, which is what a test waits for. It
        // captures this, so the fixture must outlive the controller's use of it.
        d.startStudentSession = [this](QString userId) -> QCoro::Task<void> {
            SessionState s;
            s.status = SessionStatus::needsStudentOnboarding;
            s.userId = userId;
            s.isStudent = true;
            session()->setState(s);
            co_return;
        };
        d.endSessionWithError = []() -> QCoro::Task<void> { co_return; };
        d.sessionEndedWithError = []() { return false; };
        d.reportSignInResult = [](QString) {};
        auto c = std::make_shared<StudentSignInController>(std::move(d));
        c->build(setting);
        return c;
    }
    std::shared_ptr<SessionLifecycleService> session() { return container->read(sessionLifecycleServiceProvider); }
    // Each call replaces controller and view; the default size is 1366 by 768.
    void open(ClassroomWorkstationSetting setting = {}, QSize size = QSize(1366, 768))
    {
        controller = makeController(setting);
        view = new StudentSignInView(*container, controller);
        openRoot(view, size);
        time->advance(std::chrono::milliseconds(0)); // the first frame
    }
    // Null when no modal is open or when the modal holds something other than a SchoolSearchSheet,
    // since qobject_cast yields null on a type mismatch.
    SchoolSearchSheet *sheet() const
    {
        OverlayModal *m = ContextExtensions::currentModal();
        return m ? qobject_cast<SchoolSearchSheet *>(m->child()) : nullptr;
    }
    // Needs an open sheet. Settling the modal first lets the Escape reach the sheet's field.
    // drainDeletes then runs the deferred deletion, so sheet() is null afterwards.
    void closeSheetWithEscape()
    {
        settleModal();
        QTest::keyClick(sheet()->field()->editor(), Qt::Key_Escape);
        drainDeletes();
    }
    // Focus is set first so the key clicks land in this editor, which also moves focus away from
    // any other field.
    void typeInto(AppTextField *field, const QString &text)
    {
        field->editor()->setFocus();
        QTest::keyClicks(field->editor(), text);
    }
    // Every login POST gets this reply until it is replaced; logins() counts the POSTs to the same
    // route.
    void loginReplies(FakeReply reply) { server.on(QStringLiteral("POST"), QStringLiteral("/auth/institution/login"), std::move(reply)); }
    int logins() const { return server.count(QStringLiteral("POST"), QStringLiteral("/auth/institution/login")); }
    // Sets the school on the controller directly, without going through the sheet.
    void chooseSchoolDirectly() { controller->selectSchool(school()); }
    // With the school chosen, a sign-in the server answers with a lock of 65 seconds; true once the notice counts.
    bool signInToALock(int seconds = 65)
    {
        chooseSchoolDirectly();
        // The 423 error carries retryAfterSeconds, and Enter on the PIN submits. The wait ends
        // once the notice exists and has a nonzero secondsLeft: 65 shows as 1:05, and 297 shows as
        // 4:57, since 4 × 60 + 57 = 297.
        loginReplies(FakeReply::error(423, QStringLiteral("ACCOUNT_LOCKED"), QStringLiteral("Locked"),
                                      QJsonObject{{"retryAfterSeconds", seconds}}));
        typeInto(view->usernameField(), QStringLiteral("ana"));
        typeInto(view->pinField(), QStringLiteral("1234"));
        QTest::keyClick(view->pinField()->editor(), Qt::Key_Return);
        return waitUntil([&] { return view->lockoutNotice() && view->lockoutNotice()->secondsLeft(); });
    }

    // The view on the login screen's School tab, as the program shows it.
    LoginScreen *openOnTheLoginScreen(QSize size)
    {
        // The AuthController's email sign-in always succeeds and its status stays unauthenticated.
        controller = makeController({});
        AuthController::Dependencies d;
        d.signInWithEmail = [](QString, QString) -> QCoro::Task<VoidResult> { co_return VoidResult{}; };
        d.sessionStatus = []() { return SessionStatus::unauthenticated; };
        // The aliasing constructor shares ownership with the fixture's clock while pointing at it
        // as a TimerFactory, so the login screen's timers run on the same fake time.
        d.timers = std::shared_ptr<TimerFactory>(time, time.get());
        LoginScreen::Inputs inputs;
        inputs.controller = std::make_shared<AuthController>(std::move(d));
        inputs.schoolPreferred = &schoolTabFirst;
        // The view is made only when the login screen asks for it, and is stored in view at that
        // moment.
        inputs.schoolView = [this]() -> QWidget * { return view = new StudentSignInView(*container, controller); };
        auto *screen = new LoginScreen(*container, std::move(inputs));
        openRoot(screen, size);
        time->advance(std::chrono::milliseconds(0)); // the first frame
        return screen;
    }

    std::shared_ptr<StudentSignInController> controller;
    StudentSignInView *view = nullptr;
};

// The full keyboard path: the sheet opens, is closed and reopened, a school is picked, the fields
// are filled and the form is submitted.
TEST_F(StudentSignInViewTest, PicksTheSchoolByKeyboardAndSignsIn)
{
    open();
    // With no school chosen, the first frame opens the sheet without any action.
    ASSERT_TRUE(sheet()) << "opens by itself without a school";
    EXPECT_TRUE(view->isSearchOpen());
    closeSheetWithEscape();
    EXPECT_FALSE(sheet());
    EXPECT_TRUE(view->schoolCard()->chooseButton()->hasFocus()) << "focus back on the card";
    save(QStringLiteral("login-school"), QStringLiteral("no-school"));

    // Reopen with the card's button by keyboard, type two letters, wait, pick with the arrow and Enter.
    QTest::keyClick(view->schoolCard()->chooseButton(), Qt::Key_Space);
    ASSERT_TRUE(sheet());
    settleModal();
    // The school list reply is registered before typing, so the search that the letters start
    // finds it.
    schools(QJsonArray{schoolJson("s-1", "North School", "NS")});
    QTest::keyClicks(sheet()->field()->editor(), QStringLiteral("no"));
    time->advance(300ms);
    ASSERT_TRUE(waitUntil([&] { return sheet()->content() == SchoolSearchSheet::Content::results; }));
    QTest::keyClick(sheet()->field()->editor(), Qt::Key_Down);
    QTest::keyClick(sheet()->field()->editor(), Qt::Key_Return);
    // Deletes the closed sheet; the zero-time advance then runs queued work such as the focus move
    // to the username field.
    drainDeletes();
    time->advance(0ms);
    EXPECT_FALSE(sheet());
    EXPECT_EQ(controller->state().value().school->id, QStringLiteral("s-1"));
    EXPECT_TRUE(view->usernameField()->editorHasFocus());
    save(QStringLiteral("login-school"), QStringLiteral("school-chosen"));

    // A 200 reply with a token and a pending pupil, which leads to startStudentSession.
    loginReplies(FakeReply::json(200, QJsonObject{{"token", kToken}, {"user", pupilJson(QStringLiteral("pending"))}}));
    QTest::keyClicks(view->usernameField()->editor(), QStringLiteral("ana"));
    QTest::keyClick(view->usernameField()->editor(), Qt::Key_Return);
    EXPECT_TRUE(view->pinField()->editorHasFocus()) << "Enter moves on";
    QTest::keyClicks(view->pinField()->editor(), QStringLiteral("48179x"));
    // The field keeps digits only and four at most, so of "48179x" only "4817" can remain, and
    // kPin is expected to equal it.
    EXPECT_EQ(view->pinField()->text(), kPin) << "digits only, four at most";
    // The eye names what it shows.
    EXPECT_EQ(view->pinField()->obscureToggle()->accessibleName(), QStringLiteral("Show PIN"));
    view->pinField()->toggleObscured();
    EXPECT_EQ(view->pinField()->obscureToggle()->accessibleName(), QStringLiteral("Hide PIN"));
    // Toggled back, so the PIN is hidden again for the screenshot.
    view->pinField()->toggleObscured();
    EXPECT_TRUE(view->signInButton()->isActionEnabled());
    save(QStringLiteral("login-school"), QStringLiteral("filled"));
    // A held Enter: the first starts the sign-in, the rest find an empty PIN.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(view->pinField()->editor(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return session()->state().status == SessionStatus::needsStudentOnboarding; }));
    // Three Enters still send exactly one request.
    EXPECT_EQ(logins(), 1);
    // The request body is parsed as JSON to check that the typed username was sent.
    const QJsonObject body = QJsonDocument::fromJson(
        server.requests(QStringLiteral("POST"), QStringLiteral("/auth/institution/login"))[0].body).object();
    EXPECT_EQ(body.value(QStringLiteral("username")).toString(), QStringLiteral("ana"));
}

// The controller asks for the school change before the view exists, and the first frame must still
// open exactly one sheet.
TEST_F(StudentSignInViewTest, TheFirstFrameAndARaisedSignalOpenOneSheet)
{
    controller = makeController();
    controller->changeSchool(); // the signal rises before the first frame
    view = new StudentSignInView(*container, controller);
    openRoot(view);
    time->advance(0ms);
    ASSERT_TRUE(sheet());
    settleModal();
    // The sheet shows no title, yet its dialog has a name; nothing in it is read twice.
    const QStringList faults = accessibleTreeFaults(window, {QStringLiteral("Sign In")});
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    // A second changeSchool while a sheet is open must leave that same sheet in place.
    const QWidget *first = sheet();
    controller->changeSchool();
    EXPECT_EQ(sheet(), first) << "no second sheet over the first";
    closeSheetWithEscape();
    EXPECT_FALSE(view->isSearchOpen());
}

// Two wrong PINs in a row. After each one the PIN is emptied and focused, an error banner shows,
// and the username is kept.
TEST_F(StudentSignInViewTest, AWrongPinEmptiesAndFocusesThePinEveryTime)
{
    open();
    closeSheetWithEscape();
    chooseSchoolDirectly();
    loginReplies(FakeReply::error(401, QStringLiteral("INVALID_CREDENTIALS"), QStringLiteral("Wrong")));
    typeInto(view->usernameField(), QStringLiteral("ana"));
    for (int attempt = 1; attempt <= 2; ++attempt) {
        typeInto(view->pinField(), QStringLiteral("1234"));
        view->signInButton()->setFocus(); // the click's focus
        QTest::keyClick(view->signInButton(), Qt::Key_Space);
        // Waiting for the request count to equal the attempt number (1, then 2) ties each check to
        // its own reply.
        ASSERT_TRUE(waitUntil([&] { return logins() == attempt && !view->isBusy(); }));
        time->advance(0ms);
        EXPECT_TRUE(view->pinField()->text().isEmpty()) << attempt;
        EXPECT_TRUE(view->pinField()->editorHasFocus()) << attempt;
        EXPECT_FALSE(view->errorBanner()->text().isEmpty());
        EXPECT_EQ(view->usernameField()->text(), QStringLiteral("ana")) << "the username stays";
    }
    save(QStringLiteral("login-school"), QStringLiteral("wrong-pin"));
}

// A 65-second lock: Sign In is disabled, the notice counts down, and it announces only at set
// points.
TEST_F(StudentSignInViewTest, ALockCountsDownWithSignInDisabled)
{
    open();
    closeSheetWithEscape();
    ASSERT_TRUE(signInToALock());
    LockoutNotice *notice = view->lockoutNotice();
    // 65 seconds is shown as 1:05.
    EXPECT_EQ(notice->text(), QStringLiteral("Too many wrong PINs. Try again in 1:05. Ask your teacher for help."));
    save(QStringLiteral("login-school"), QStringLiteral("locked"));
    // Read once, by the name its announcement gave it, and where it is drawn: above "Sign In" and the footer.
    const QStringList faults = accessibleTreeFaults(window, {QStringLiteral("Sign In")});
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    // A complete PIN and Enter while locked: nothing is sent and the PIN stays.
    typeInto(view->pinField(), QStringLiteral("5678"));
    // A full PIN does not re-enable Sign In while the lock runs.
    EXPECT_FALSE(view->signInButton()->isActionEnabled());
    QTest::keyClick(view->pinField()->editor(), Qt::Key_Return);
    EXPECT_EQ(view->pinField()->text(), QStringLiteral("5678"));
    // Still the single request that caused the lock.
    EXPECT_EQ(logins(), 1);
    // Qt tells the accessibility bus of each change of the notice's name: the names it takes, second by second,
    // are what a listener hears.
    QStringList heard{notice->accessibleName()};
    // Moves one second at a time and records the accessible name only when it differs from the
    // last one recorded.
    const auto tick = [&](int seconds) {
        for (int i = 0; i < seconds; ++i) {
            time->advance(1s);
            if (notice->accessibleName() != heard.last())
                heard << notice->accessibleName();
        }
    };
    tick(5);
    // After 5 of the 65 seconds, 60 are left, shown as 1:00.
    EXPECT_EQ(notice->text(), QStringLiteral("Too many wrong PINs. Try again in 1:00. Ask your teacher for help."));
    tick(60);
    // 60 more seconds reach zero: the text clears and Sign In is enabled again.
    EXPECT_TRUE(notice->text().isEmpty());
    EXPECT_TRUE(view->signInButton()->isActionEnabled());
    const QStringList announced = LiveRegion::announced(notice);
    // Three announcements: at 1:05, at 1:00, and when the lock ends.
    ASSERT_EQ(announced.size(), 3) << announced.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(announced[0].contains(QStringLiteral("1:05")));
    EXPECT_TRUE(announced[1].contains(QStringLiteral("1:00")));
    EXPECT_EQ(announced[2], QStringLiteral("You can try again now."));
    EXPECT_EQ(heard, announced) << "the name changes with an announcement only, not with every second";
}

// With the lockout notice shown the form keeps its full height at the program's window sizes: nothing cut,
// no field squashed, no scroll box of its own.
TEST_F(StudentSignInViewTest, TheLockedFormKeepsItsFullHeight)
{
    // Each size opens a fresh login screen and deletes the window at the end, so the next size
    // starts from nothing.
    for (QSize size : {QSize(1280, 720), QSize(1024, 680)}) {
        SCOPED_TRACE(size.width());
        openOnTheLoginScreen(size);
        closeSheetWithEscape();
        ASSERT_TRUE(signInToALock());
        QCoreApplication::processEvents();
        save(QStringLiteral("login-school"), QStringLiteral("locked"));
        // On the login page too, the notice is read once and where it is drawn.
        const QStringList faults = accessibleTreeFaults(window, {QStringLiteral("Sign In")});
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        const QList<QWidget *> parts{view->usernameField(), view->pinField(), view->lockoutNotice(), view->signInButton(),
                                     view->footer()->privacyButton()};
        for (QWidget *w : parts) {
            // The part's rectangle, mapped into the view, must lie inside the view.
            EXPECT_TRUE(view->rect().contains(QRect(w->mapTo(view, QPoint(0, 0)), w->size()))) << w->metaObject()->className();
            EXPECT_GE(w->height(), w->sizeHint().height()) << w->metaObject()->className();
        }
        // Any scroll bar inside the view must stay hidden.
        for (QScrollBar *bar : view->findChildren<QScrollBar *>())
            EXPECT_FALSE(bar->isVisible());
        ContextExtensions::removeModal();
        drainDeletes();
        delete window;
        window = nullptr;
    }
}

// Whether `w` shows whole: inside each of its parents up to `top`, none of which cuts it off.
bool shownWhole(const QWidget *w, const QWidget *top)
{
    // Each parent's rect is compared with w's rect mapped into that parent's coordinates. If top
    // is not an ancestor, the walk goes on up to the root.
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (!p->rect().contains(QRect(w->mapTo(p, QPoint(0, 0)), w->size())))
            return false;
        if (p == top)
            break;
    }
    return true;
}

// In the program's default window the lockout notice takes two lines and the wrong-PIN error one: either
// way the form makes room for it. At every length of the notice's text (the font decides where it wraps), every
// part keeps the height its width asks for, shows whole, overlaps no other, and all lie one below the other
// inside the page, which scrolls when it must.
TEST_F(StudentSignInViewTest, ANoticeOfAnyLengthNeverCutsTheForm)
{
    struct Case {
        const char *state;
        bool locked;
    };
    // Every box that asked for room has been given it: each asks the one around it on the next turn.
    const auto layOut = [] {
        for (int pass = 0; pass < 6; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
    };
    // Two cases: a 297-second lock and a one-line wrong-PIN error.
    for (const Case &c : {Case{"locked", true}, Case{"wrong-pin-one-line", false}}) {
        SCOPED_TRACE(c.state);
        LoginScreen *screen = openOnTheLoginScreen(QSize(1093, 680));
        closeSheetWithEscape();
        AppText *message = nullptr;
        if (c.locked) {
            // 297 seconds shows as 4:57.
            ASSERT_TRUE(signInToALock(297));
            EXPECT_EQ(view->lockoutNotice()->text(),
                      QStringLiteral("Too many wrong PINs. Try again in 4:57. Ask your teacher for help."));
            // The notice's text is its AppText child, whose lines are counted below.
            message = view->lockoutNotice()->findChild<AppText *>();
        } else {
            chooseSchoolDirectly();
            loginReplies(FakeReply::error(401, QStringLiteral("INVALID_CREDENTIALS"), QStringLiteral("Wrong")));
            typeInto(view->usernameField(), QStringLiteral("ana"));
            typeInto(view->pinField(), QStringLiteral("1234"));
            // Counting from before keeps the wait correct whatever was sent earlier.
            const int before = logins();
            QTest::keyClick(view->pinField()->editor(), Qt::Key_Return);
            ASSERT_TRUE(waitUntil([&] { return logins() == before + 1 && !view->isBusy(); }));
            time->advance(0ms);
            message = view->errorBanner()->textView();
        }
        layOut();
        ASSERT_TRUE(message);
        // The cast gives both branches of the conditional the common type QWidget *.
        QWidget *shown = c.locked ? static_cast<QWidget *>(view->lockoutNotice()) : view->errorBanner();
        const QList<QWidget *> parts{view->usernameField(), view->pinField(), shown, view->signInButton(),
                                     view->footer()->privacyButton()};
        const auto at = [&](QWidget *w) { return QRect(w->mapTo(view, QPoint(0, 0)), w->size()); };
        // Each part must show whole, be at least as tall as it asks to be, and start no higher
        // than the bottom of the part before it in reading order.
        const auto checkForm = [&] {
            for (int i = 0; i < parts.size(); ++i) {
                QWidget *w = parts[i];
                SCOPED_TRACE(w->metaObject()->className());
                EXPECT_TRUE(shownWhole(w, view)) << "cut off by a box around it: " << w->y() << "+" << w->height() << " in "
                                                 << w->parentWidget()->height() << " (asks "
                                                 << w->parentWidget()->heightForWidth(w->parentWidget()->width()) << ")";
                // For widgets whose height depends on width, the wanted height is computed at
                // their current width.
                const int wanted = w->hasHeightForWidth() ? w->heightForWidth(w->width()) : w->sizeHint().height();
                EXPECT_GE(w->height(), wanted) << "nothing squeezed";
                if (i > 0) {
                    EXPECT_GE(at(w).top(), at(parts[i - 1]).bottom()) << "below " << parts[i - 1]->metaObject()->className();
                }
            }
            // Uses the height that all of the message's lines need at its width, not its current
            // height, so a clipped label still fails.
            const QRect text(message->mapTo(view, QPoint(0, 0)), QSize(message->width(), message->heightForWidth(message->width())));
            EXPECT_TRUE(at(shown).contains(text)) << "every line of the message inside its box";
            // The taller form takes its room from the page, which scrolls, never from the tabs above it.
            EXPECT_GE(screen->tabBar()->height(), screen->tabBar()->sizeHint().height()) << "the tab bar kept whole";
        };
        if (c.locked) {
            // Longer and longer, a word at a time, until the notice takes three lines: each wrap is met.
            const QString sentence = message->text();
            bool saved = false;
            // The loop stops at three lines, or after 40 added words as a bound.
            for (int words = 0; message->visibleLines().size() < 3 && words < 40; ++words) {
                SCOPED_TRACE(words);
                message->setText(sentence + QStringLiteral(" help").repeated(words));
                layOut();
                checkForm();
                // Only the first two-line state is saved.
                if (message->visibleLines().size() == 2 && !saved) {
                    save(QStringLiteral("login-school"), QStringLiteral("locked-two-lines"));
                    saved = true;
                }
            }
            EXPECT_EQ(message->visibleLines().size(), 3);
        } else {
            // The case's name doubles as the screenshot name.
            save(QStringLiteral("login-school"), QString::fromUtf8(c.state));
            EXPECT_EQ(message->visibleLines().size(), 1);
            checkForm();
        }
        ContextExtensions::removeModal();
        drainDeletes();
        delete window;
        window = nullptr;
    }
}

// Tab walks the whole page in reading order, the Personal and School tabs included, and stops only on
// visible, named controls.
TEST_F(StudentSignInViewTest, TabWalksTheWholeLoginPage)
{
    // From the username field, twelve Tab presses are collected as distinct stops, each of which
    // must be visible and named.
    LoginScreen *screen = openOnTheLoginScreen(QSize(1280, 720));
    closeSheetWithEscape();
    chooseSchoolDirectly();
    QCoreApplication::processEvents();
    view->usernameField()->editor()->setFocus(Qt::OtherFocusReason);
    QList<QWidget *> stops;
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *w = QApplication::focusWidget();
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->isVisible()) << w->metaObject()->className();
        EXPECT_FALSE(accessibleNameOf(w).isEmpty()) << "an unnamed stop: " << w->metaObject()->className();
        if (!stops.contains(w))
            stops << w;
    }
    EXPECT_TRUE(stops.contains(screen->tabBar()->tab(0))) << "the Personal tab";
    EXPECT_TRUE(stops.contains(screen->tabBar()->tab(1))) << "the School tab";
    EXPECT_TRUE(stops.contains(view->pinField()->editor()));
    EXPECT_TRUE(stops.contains(view->footer()->privacyButton()));
    // unnamedTabStops must find no unnamed tab stop anywhere in the window.
    EXPECT_EQ(unnamedTabStops(screen->window()), QStringList());
    ContextExtensions::removeModal();
}

// A session that ended as idle before the view opens gives the end notice. The workstation's
// school leaves nothing to choose, and the first attempt clears the notice.
TEST_F(StudentSignInViewTest, AWorkstationSchoolIsFixedAndTheEndNoticeGoesAtTheFirstAttempt)
{
    SessionState ended;
    ended.endReason = SessionEndReason::idle;
    session()->setState(ended);
    const InstitutionInfo lab{QStringLiteral("s-lab"), QStringLiteral("Lab School"), QString(), std::nullopt, QStringLiteral("lab")};
    // A workstation setting that supplies the lab school, so no sheet opens and focus starts on
    // the username.
    open(ClassroomWorkstationSetting{true, lab, false});
    EXPECT_FALSE(sheet()) << "the workstation's school is there already";
    EXPECT_FALSE(view->schoolCard()->changeButton()->isVisibleTo(view));
    EXPECT_FALSE(view->schoolCard()->chooseButton()->isVisibleTo(view));
    EXPECT_FALSE(view->endNotice()->text().isEmpty());
    EXPECT_TRUE(view->usernameField()->editorHasFocus());
    save(QStringLiteral("login-school"), QStringLiteral("workstation"));
    loginReplies(FakeReply::error(401, QStringLiteral("INVALID_CREDENTIALS"), QStringLiteral("Wrong")));
    typeInto(view->usernameField(), QStringLiteral("ana"));
    typeInto(view->pinField(), QStringLiteral("1234"));
    QTest::keyClick(view->pinField()->editor(), Qt::Key_Return);
    // Checked right after Enter, before the reply is awaited.
    EXPECT_TRUE(view->endNotice()->text().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return logins() == 1 && !view->isBusy(); }));
    EXPECT_TRUE(view->endNotice()->text().isEmpty()) << "does not come back";

    // The privacy link opens the site's page.
    view->footer()->privacyButton()->activate();
    ASSERT_EQ(launcher->opened.size(), 1);
    EXPECT_EQ(launcher->opened[0], QUrl(QStringLiteral("http://127.0.0.1:1/site/privacy")));
    // With the launcher failing, the second activation must be logged by the footer.
    launcher->result = false;
    view->footer()->privacyButton()->activate();
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("SignInFooter: could not open the privacy policy: ")));
}

TEST_F(StudentSignInViewTest, AFormStillLoadingShowsOnlyASpinner)
{
    // This setting puts the form in its loading state: a spinner shows and no sheet opens.
    open(ClassroomWorkstationSetting{false, std::nullopt, true});
    EXPECT_TRUE(view->spinner()->isVisibleTo(view));
    EXPECT_FALSE(sheet());
    save(QStringLiteral("login-school"), QStringLiteral("loading"));
}

} // namespace
