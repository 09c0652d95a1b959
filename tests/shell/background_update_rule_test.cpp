/*
 * Checks which session states let the shell start a background update check, judged by how often
 * the fake back end's update feed is fetched. Each matrix row gets a fresh container with the
 * classroom-workstation answer injected as data or as a read error. It checks the pure decision
 * function, then runs the rule and counts feed requests. The second test leaves that answer to the
 * real file reader, so the rule has to wait for an asynchronous read before it fetches.
 */
#include "app/shell/startup/background_update_rule.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/fake_http_server.h"

#include <gtest/gtest.h>

namespace {

// The shell's container over the fake back end's feed, which lists no release: what the rule does shows as
// fetches of the feed.
struct UpdateRuleHarness {
    FakeHttpServer server;
    std::unique_ptr<ShellContext> context;

    explicit UpdateRuleHarness(std::vector<ProviderOverride> extra)
    {
        context = std::make_unique<ShellContext>(server.baseUrl(), std::move(extra));
        server.on("GET", "/windows/appcast.xml",
                  FakeReply::text(200, "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel><title>Zuzu</title></channel></rss>",
                                  "application/xml"));
    }
    int fetches() const { return server.count("GET", "/windows/appcast.xml"); }
};

// One row: session status, whether the learner is a pupil, the workstation answer (nullopt for a
// failed read) and whether a fetch is expected.
struct RuleCase {
    SessionStatus status;
    bool pupil;
    std::optional<bool> workstation;
    bool fetches;
};

TEST(BackgroundUpdateRule, Matrix)
{
    using S = SessionStatus;
    // Only two rows fetch: unauthenticated or ready, not a pupil, and the machine known not to be
    // a workstation; an unreadable answer blocks the check just as a workstation does.
    const QList<RuleCase> cases{
        {S::unauthenticated, false, false, true},  {S::unauthenticated, false, true, false},
        {S::unauthenticated, false, std::nullopt, false},
        {S::ready, false, false, true},            {S::ready, false, true, false},
        {S::ready, false, std::nullopt, false},    {S::ready, true, false, false},
        {S::ready, true, true, false},             {S::authenticating, false, false, false},
        {S::authenticating, true, false, false},   {S::needsBasicInfo, false, false, false},
        {S::needsAvatar, false, false, false},     {S::needsStudentOnboarding, true, false, false},
    };
    for (const RuleCase &c : cases) {
        const AsyncValue<bool> workstation = c.workstation ? AsyncValue<bool>::data(*c.workstation)
                                                           : AsyncValue<bool>::error(QStringLiteral("unreadable"));
        UpdateRuleHarness h({overrideWithValue(isClassroomWorkstationProvider, workstation)});
        SessionState state;
        state.status = c.status;
        state.isStudent = c.pupil;
        EXPECT_EQ(shouldCheckForUpdatesInBackground(state, c.workstation), c.fetches);
        runBackgroundUpdateRule(*h.context->container, state);
        // A fetch travels over a real socket, so the event loop is pumped in 20 ms slices for up
        // to 5 s; rows expecting no fetch only flush the fake clocks rather than sit out the whole
        // deadline.
        if (c.fetches) {
            QDeadlineTimer deadline(5000);
            while (h.fetches() == 0 && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        } else {
            FakeTime::flush();
        }
        EXPECT_EQ(h.fetches(), c.fetches ? 1 : 0) << int(c.status) << " pupil " << c.pupil;
    }
}

TEST(BackgroundUpdateRule, WaitsForTheWorkstationSettingToBeRead)
{
    // The real setting over a machine without the file: a home computer, known only after the read.
    QTemporaryDir dir;
    const auto reader = std::make_shared<const ClassroomWorkstationReader>(dir.filePath(QStringLiteral("classroom.json")));
    UpdateRuleHarness h({overrideWithValue(classroomWorkstationReaderProvider, reader)});
    runBackgroundUpdateRule(*h.context->container, SessionState::unauthenticated());
    QDeadlineTimer deadline(5000);
    while (h.fetches() == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(h.fetches(), 1);
}

} // namespace
