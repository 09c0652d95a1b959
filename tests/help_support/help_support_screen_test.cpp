/*
 * Tests the help and support screen at three levels. Static checks cover the report form's length
 * rules. UI tests reach the screen the way a learner would, type into the form key by key and then
 * inspect the snack bar, the form's state and the requests recorded by the fixture's fake HTTP
 * layer. A controller test swaps in a recording repository. The fixture supplies open, click,
 * settle, waitFor, save and the fake network, http, messenger and launcher. Each UI test
 * configures the fake replies or network state before the submit click that uses them.
 */
#include "app/core/exceptions/app_exception.h"
#include "app/features/help_support/presentation/screens/help_support_screen.h"
#include "app/features/help_support/presentation/widgets/contact_card.h"
#include "app/features/help_support/presentation/widgets/faq_tile.h"
#include "app/features/help_support/presentation/widgets/report_issue_form.h"
#include "app/features/profile/presentation/screens/profile_view.h"
#include "app/shared/widgets/buttons/options_block.h"
#include "app/shared/widgets/forms/app_text_field.h"
#include "app/shared/widgets/onboarding/onboarding_action_button.h"
#include "tests/profile/profile_fixture.h"
#include "tests/support/log_capture.h"

#include <QJsonDocument>

namespace {

// Shared by the tests that register fake replies for the report request and count its POSTs, so
// both use the same path.
const QString kReportPath = QStringLiteral("/support/report-issue");

class HelpSupportScreenTest : public ProfileFixture {
protected:
    // From "/" as a learner would: the profile tab, then its "Help & Support" row.
    HelpSupportScreen *openHelp(QSize size = QSize(1366, 768))
    {
        AuthUser user;
        user.uid = QStringLiteral("u1");
        user.displayName = QStringLiteral("Ada");
        // Opens the app signed in as this user at the given window size. The narrow-layout test
        // passes its own size.
        open({.size = size, .user = user});
        openProfileTab();
        // If home is absent or its tab is not a ProfileView, this returns nullptr, and the
        // caller's ASSERT_TRUE(screen) stops the test instead of crashing.
        auto *view = home() ? qobject_cast<ProfileView *>(home()->tabView()) : nullptr;
        if (!view)
            return nullptr;
        // value(1) yields nullptr when there are fewer than two rows, rather than indexing out of
        // range.
        click(view->preferencesSection()->findChildren<OptionRow *>().value(1));
        return top<HelpSupportScreen>();
    }
    ReportIssueForm *openForm(HelpSupportScreen *screen)
    {
        // The fourth contact card opens the report form. The first three open links, as the tile
        // and card test checks.
        click(screen->contactCards().value(3));
        return screen->reportForm();
    }
    // Opens the report form and fills in both texts.
    ReportIssueForm *fillForm(HelpSupportScreen *screen, const QString &title = QStringLiteral("Crash"),
                              const QString &description = QStringLiteral("It stops"))
    {
        ReportIssueForm *form = openForm(screen);
        type(form->titleField(), title);
        type(form->descriptionField(), description);
        return form;
    }
    // Types as a user would, so the form's as-you-type validation and length cut run.
    void type(AppTextField *field, const QString &text)
    {
        field->editor()->setFocus(Qt::MouseFocusReason);
        // Ctrl+End moves the cursor to the end, so text is appended. Typing "abc" and then "d"
        // gives "abcd", which the check-as-you-type test relies on.
        QTest::keyClick(field->editor(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(field->editor(), text);
        settle();
    }
    // Gives an empty string when no message is showing, so waitFor can poll until one appears.
    QString snack() const { return messenger->current() ? messenger->current()->message() : QString(); }
};

// One row of the length-rule table.
struct FieldCase {
    const char *text;
    bool showsError;
    // Empty text is the case where these differ: it shows no error yet does not count.
    bool counts; // longer than three characters once trimmed
};

} // namespace

// Both fields share one rule on the trimmed text. "    a" trims to 1 character and "abc" has 3, so
// both show an error. "  abcd  " trims to 4 and passes. An empty field shows no error but is not
// valid. isValid is checked with the case in each position, paired with a text that passes.
TEST(ReportIssueChecks, ErrorsAndValidityFollowTheTrimmedLength)
{
    const QList<FieldCase> cases{{"abc", true, false}, {"abcd", false, true}, {"    a", true, false}, {"", false, false},
                                 {"  abcd  ", false, true}};
    for (const FieldCase &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(ReportIssueForm::titleError(text).has_value(), c.showsError) << c.text;
        EXPECT_EQ(ReportIssueForm::descriptionError(text).has_value(), c.showsError) << c.text;
        EXPECT_EQ(ReportIssueForm::isValid(text, QStringLiteral("long enough")), c.counts) << c.text;
        EXPECT_EQ(ReportIssueForm::isValid(QStringLiteral("long enough"), text), c.counts) << c.text;
    }
    EXPECT_EQ(ReportIssueForm::titleError(QStringLiteral("abc")), QStringLiteral("Title must be more than 3 characters"));
    EXPECT_EQ(ReportIssueForm::descriptionError(QStringLiteral("ab")), QStringLiteral("Description must be more than 3 characters"));
}

// The form opens with both fields empty.
TEST_F(HelpSupportScreenTest, TheFormChecksAsYouTypeAndCutsTheDescriptionAt150)
{
    HelpSupportScreen *screen = openHelp();
    ASSERT_TRUE(screen);
    ReportIssueForm *form = openForm(screen);
    ASSERT_TRUE(form);
    // Empty fields keep the button disabled without showing an error.
    EXPECT_FALSE(form->submitButton()->isActionEnabled()) << "empty fields: no error, no submit";
    EXPECT_FALSE(form->titleField()->errorText());
    type(form->titleField(), QStringLiteral("abc"));
    EXPECT_EQ(form->titleField()->errorText(), QStringLiteral("Title must be more than 3 characters"));
    // 151 characters are typed, but the field keeps 150 and the counter reads 150/150.
    type(form->descriptionField(), QString(151, QLatin1Char('x')));
    EXPECT_EQ(form->descriptionField()->text().size(), 150);
    EXPECT_EQ(form->descriptionField()->counterText(), QStringLiteral("150/150"));
    EXPECT_FALSE(form->submitButton()->isActionEnabled());
    // Appended to "abc", this makes the four-character title "abcd", which clears the error and,
    // with the valid description, enables submit.
    type(form->titleField(), QStringLiteral("d"));
    EXPECT_FALSE(form->titleField()->errorText());
    EXPECT_TRUE(form->submitButton()->isActionEnabled());
    save(QStringLiteral("help-support"), QStringLiteral("report-form"));
}

TEST_F(HelpSupportScreenTest, OfflineSendsNothingAndKeepsTheTexts)
{
    HelpSupportScreen *screen = openHelp();
    ASSERT_TRUE(screen);
    ReportIssueForm *form = fillForm(screen);
    // With the fake network offline, the submit must stop before any request. The test then checks
    // that no POST was recorded, the same form is still open with its text, and the button can be
    // pressed again.
    network->online = false;
    click(form->submitButton());
    ASSERT_TRUE(waitFor([&] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(), QStringLiteral("No internet connection. Please try again."));
    EXPECT_EQ(http.count(QStringLiteral("POST"), kReportPath), 0);
    ASSERT_EQ(screen->reportForm(), form);
    EXPECT_EQ(form->titleField()->text(), QStringLiteral("Crash"));
    EXPECT_TRUE(form->submitButton()->isActionEnabled());
}

TEST_F(HelpSupportScreenTest, ASentReportHoldsExactlyTheFiveTextsThenTheFormCloses)
{
    // The server answers 201 with success, so the form should close and the success snack should
    // show.
    http.on(QStringLiteral("POST"), kReportPath, FakeReply::json(201, QJsonObject{{"success", true}}));
    HelpSupportScreen *screen = openHelp();
    ASSERT_TRUE(screen);
    // Padded texts check that title and description are trimmed before sending.
    ReportIssueForm *form = fillForm(screen, QStringLiteral("  Crash on start "), QStringLiteral(" It stops at once "));
    click(form->submitButton());
    // Waits for both the single POST and the form closing, since the form closes only after the
    // reply arrives.
    ASSERT_TRUE(waitFor([&] { return http.count(QStringLiteral("POST"), kReportPath) == 1 && !screen->reportForm(); }));
    const QJsonObject body = http.requests(QStringLiteral("POST"), kReportPath).first().json().toObject();
    EXPECT_EQ(body, (QJsonObject{{"title", "Crash on start"},
                                 {"description", "It stops at once"},
                                 {"appVersion", "1.2.0"},
                                 {"platform", "windows"},
                                 {"deviceModel", "Unknown"}}));
    // This is the text shown after a successful report.
    EXPECT_EQ(snack(), QStringLiteral("Issue reported successfully."));
}

TEST_F(HelpSupportScreenTest, WhileAReportRunsTheButtonSpinsAndASecondSubmitSendsNothing)
{
    // The request never completes, so the form stays in its sending state for the rest of the
    // test.
    http.on(QStringLiteral("POST"), kReportPath, FakeReply::neverAnswer());
    HelpSupportScreen *screen = openHelp();
    ASSERT_TRUE(screen);
    ReportIssueForm *form = fillForm(screen);
    click(form->submitButton());
    ASSERT_TRUE(waitFor([&] { return http.count(QStringLiteral("POST"), kReportPath) == 1; }));
    EXPECT_TRUE(form->submitButton()->isLoading());
    // Calls submit directly instead of clicking, so the guard against a second report must be in
    // submit itself and not only in the button's disabled state. The count must stay at 1.
    form->submit();
    settle();
    EXPECT_EQ(http.count(QStringLiteral("POST"), kReportPath), 1);
    save(QStringLiteral("help-support"), QStringLiteral("sending"));
}

TEST_F(HelpSupportScreenTest, AFailedReportShowsTheErrorAndKeepsTheTexts)
{
    // A 500 with a message in the body. The snack must show the status but not the server's
    // message text.
    http.on(QStringLiteral("POST"), kReportPath, FakeReply::error(500, QStringLiteral("INTERNAL_ERROR"), QStringLiteral("boom")));
    HelpSupportScreen *screen = openHelp();
    ASSERT_TRUE(screen);
    ReportIssueForm *form = fillForm(screen);
    click(form->submitButton());
    ASSERT_TRUE(waitFor([&] { return !snack().isEmpty(); }));
    EXPECT_TRUE(snack().contains(QStringLiteral("500"))) << snack().toStdString();
    EXPECT_FALSE(snack().contains(QStringLiteral("boom"))) << "no body in the text";
    ASSERT_EQ(screen->reportForm(), form);
    EXPECT_EQ(form->descriptionField()->text(), QStringLiteral("It stops"));
    // After a failure the form keeps its texts and can be submitted again.
    EXPECT_TRUE(form->submitButton()->isActionEnabled()) << "it may be sent again";
    save(QStringLiteral("help-support"), QStringLiteral("failed"));
}

TEST_F(HelpSupportScreenTest, AtNarrowWidthTheFormSitsAtTheBottom)
{
    // At a width of 500 the report form is placed at the bottom centre instead of wherever the
    // default layout puts it.
    HelpSupportScreen *screen = openHelp(QSize(500, 800));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(openForm(screen));
    EXPECT_EQ(ContextExtensions::currentModal()->alignment(), ModalAlignment::bottomCenter);
    save(QStringLiteral("help-support"), QStringLiteral("report-form"));
    // Escape on the title editor must close the whole form, not just leave the field.
    QTest::keyClick(screen->reportForm()->titleField()->editor(), Qt::Key_Escape);
    // Gone at once with instant motion, else on its way out.
    const OverlayModal *leaving = ContextExtensions::currentModal();
    EXPECT_TRUE(!leaving || leaving->isDismissing()) << "Escape closes the form";
}

// Tiles toggle independently: opening one does not close another. The Return key on a focused tile
// works like a click.
TEST_F(HelpSupportScreenTest, TilesOpenTogetherAndCardsOpenTheirLinks)
{
    HelpSupportScreen *screen = openHelp();
    ASSERT_TRUE(screen);
    const QList<FaqTile *> tiles = screen->faqList()->tiles();
    ASSERT_EQ(tiles.size(), 3);
    EXPECT_EQ(tiles[1]->accessibleName(), QStringLiteral("What happens if I forget my password?"));
    click(tiles[0]);
    tiles[1]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tiles[1], Qt::Key_Return);
    settle();
    EXPECT_TRUE(tiles[0]->isExpanded());
    EXPECT_TRUE(tiles[1]->isExpanded());
    EXPECT_FALSE(tiles[2]->isExpanded());
    // An open tile is taller than the closed third tile.
    EXPECT_GT(tiles[0]->height(), tiles[2]->height());
    EXPECT_GT(tiles[1]->height(), tiles[2]->height());
    // A picture for each open tile, each scrolled into view.
    reveal(tiles[0]);
    save(QStringLiteral("help-support"), QStringLiteral("tile-open"));
    reveal(tiles[1]);
    save(QStringLiteral("help-support"), QStringLiteral("second-tile-open"));
    // A second click closes the tile.
    click(tiles[0]);
    EXPECT_FALSE(tiles[0]->isExpanded());

    const QList<ContactCard *> cards = screen->contactCards();
    ASSERT_EQ(cards.size(), 4);
    EXPECT_EQ(cards[1]->accessibleName(), QStringLiteral("Email Us"));
    // The first three cards each launch one URL, recorded in click order.
    for (int i = 0; i < 3; ++i)
        click(cards[i]);
    EXPECT_EQ(launcher->opened, (QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:1/chat/440207946")),
                                             QUrl(QStringLiteral("mailto:help@vantrel.invalid")),
                                             QUrl(QStringLiteral("tel:+44 (0) 20-7946"))}));
    LogCapture::clear();
    // The launcher now reports failure, and the screen must log the URL it could not open.
    launcher->result = false;
    click(cards[1]);
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("Could not launch mailto:help@vantrel.invalid")));
}

namespace {
// Records the reports it is given; fails them with `error` when set.
struct RecordingSupportRepository final : SupportRepository {
    // Each call's arguments joined by '|' in parameter order: appVersion, description,
    // deviceModel, platform, title.
    QStringList calls;
    std::optional<QString> error;
    QCoro::Task<void> reportIssue(QString appVersion, QString description, QString deviceModel, QString platform,
                                  QString title) override
    {
        calls << QStringList{appVersion, description, deviceModel, platform, title}.join(u'|');
        // The call is recorded before it throws, so a failed report still shows what was sent.
        if (error)
            throw AppException(*error);
        co_return;
    }
};
} // namespace

// Without build info the controller fails and never calls the repository. With build info, a
// thrown AppException's message becomes state.error unchanged. AppBuildInfo carries only the
// version and platform, yet the recorded call holds "Unknown" for deviceModel, so the controller
// fills that in itself.
TEST(ReportIssueControllerTest, WithoutTheProgramsVersionTheReportFailsAndSendsNothing)
{
    auto repository = std::make_shared<RecordingSupportRepository>();
    ReportIssueController unknownVersion({repository, std::nullopt});
    runTask(unknownVersion.submitReport(QStringLiteral("Crash"), QStringLiteral("It stops")));
    EXPECT_EQ(unknownVersion.state().status, ReportIssueState::Status::failed);
    EXPECT_FALSE(unknownVersion.state().error.isEmpty());
    EXPECT_TRUE(repository->calls.isEmpty());

    repository->error = QStringLiteral("refused");
    ReportIssueController refused({repository, AppBuildInfo{QStringLiteral("1.2.0"), QStringLiteral("windows")}});
    runTask(refused.submitReport(QStringLiteral("Crash"), QStringLiteral("It stops")));
    EXPECT_EQ(refused.state(), (ReportIssueState{ReportIssueState::Status::failed, QStringLiteral("refused")}));
    EXPECT_EQ(repository->calls, QStringList{QStringLiteral("1.2.0|It stops|Unknown|windows|Crash")});
}
