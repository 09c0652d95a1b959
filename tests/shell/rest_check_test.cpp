/*
 * Checks that RestCheck can tell a widget that keeps laying itself out apart from one that only
 * keeps repainting. It then walks every signed-in route, home tab and dialog, for a pupil and for
 * a personal account, and every signed-out route and dialog, at each window size. After each step
 * it expects an empty restlessness report once the stage has settled. Each page is reached with
 * the router's go. Each dialog is opened over its page and removed with ContextExtensions before
 * the next, and the task it returns is kept until the whole walk ends.
 */
#include "app/shared/routing/app_router.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "tests/shell/walk_stage.h"
#include "tests/support/rest_check.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// --- The check itself, on widgets that do or do not come to rest ----------------------------------------

// Lays its child out on every layout request and asks for the next one: never at rest.
class EndlessRelayout : public QWidget {
public:
    // The child is parented to this widget, so Qt deletes it along with its parent.
    explicit EndlessRelayout(QWidget *parent) : QWidget(parent), m_child(new QWidget(this)) {}

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::LayoutRequest) {
            // The width alternates, so each pass really changes the geometry: the first pass gives
            // 11, the second 10, the third 11.
            m_child->setGeometry(0, 0, 10 + (++m_passes % 2), 10);
            // Every handled request posts the next one, so the queue never runs out of layout
            // work.
            QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
        }
        // Hands the event on so the widget's usual handling of this and every other event still
        // runs.
        return QWidget::event(e);
    }

private:
    QWidget *m_child;
    int m_passes = 0;
};

// Paints again after every paint (an animation on purpose): repaints, but never lays itself out.
class EndlessRepaint : public QWidget {
public:
    using QWidget::QWidget;
    // Counted so the test can show that painting went on while the check was watching.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Alternates red and blue on each paint, so no two frames in a row look the same.
        QPainter(this).fillRect(rect(), (++paints % 2) ? Qt::red : Qt::blue);
        // Calling update() from inside paintEvent schedules the next paint without posting any
        // layout request.
        update();
    }
};

TEST(RestCheck, TellsALayoutThatNeverEndsFromARepaintThatNeverEnds)
{
    // The name is used in failure messages. The factory builds the page under the given window,
    // and restless says whether a report is expected.
    struct Case {
        const char *name;
        std::function<QWidget *(QWidget *)> make;
        bool restless;
    };
    const QList<Case> cases{
        {"still", [](QWidget *w) { return new QWidget(w); }, false},
        {"repainting", [](QWidget *w) { return new EndlessRepaint(w); }, false},
        {"laying out", [](QWidget *w) {
             auto *loop = new EndlessRelayout(w);
             // The first request has to be posted from outside, because EndlessRelayout only
             // reposts when it receives one.
             QCoreApplication::postEvent(loop, new QEvent(QEvent::LayoutRequest));
             return loop;
         }, true},
    };
    for (const Case &c : cases) {
        QWidget window;
        window.resize(200, 100);
        QWidget *page = c.make(&window);
        // Named so that the report can point to this widget by name.
        page->setObjectName(QStringLiteral("page"));
        page->setGeometry(0, 0, 200, 100);
        activateForTest(&window);
        RestCheck check(window);
        // Runs the check with an empty action, so whatever happens comes from the page's own
        // events.
        const QString restless = check.restlessness({});
        // A non-empty report must appear exactly for the cases expected to be restless.
        EXPECT_EQ(!restless.isEmpty(), c.restless) << c.name << ": " << restless.toStdString();
        if (c.restless) {
            // The report must name the object 'page' and the event type LayoutRequest with a count
            // of 20.
            EXPECT_TRUE(restless.contains(QStringLiteral("'page': LayoutRequest ×20"))) << restless.toStdString();
        }
        if (auto *repaint = dynamic_cast<EndlessRepaint *>(page)) {
            // Shows that events did run during the stretch, so the repainter's empty report really
            // means repaints are not counted.
            EXPECT_GT(repaint->paints, 10) << "it went on painting through the stretch";
        }
    }
}

// --- Every page at every window size, for a pupil and for a personal account ------------------------------

// Window sizes of classroom laptops and desktops, maximised and not, among them sizes whose rounding used to swing
// the home's fit between two factors.
const QList<QSize> restSizes{QSize(1093, 680), QSize(1200, 749), QSize(1280, 720), QSize(1300, 749),
                             QSize(1366, 700), QSize(1366, 749), QSize(1366, 768), QSize(1920, 1040)};

TEST(RestCheck, EveryPageComesToRestAtEverySize)
{
    // The whole walk runs twice, once as a pupil and once as a personal account, each on a fresh
    // stage.
    for (const bool pupil : {true, false}) {
        const char *who = pupil ? "pupil" : "personal account";
        // The awaited dialogs' tasks, kept until their dialogs and the window have gone.
        std::vector<std::shared_ptr<void>> kept;
        WalkStage stage(pupil);
        RestCheck check(stage.window);
        // Settles the stage inside the check, then fails with the account, the current window size
        // and the step if anything stayed restless.
        const auto expectRest = [&](const QString &where) {
            const QString restless = check.restlessness([&] { stage.settle(); });
            EXPECT_TRUE(restless.isEmpty()) << who << " at " << stage.window.width() << "×" << stage.window.height() << ", "
                                            << where.toStdString() << ": " << restless.toStdString();
        };
        for (const QSize size : restSizes) {
            // Every route and dialog below is walked again at this size.
            stage.resize(size);
            for (const WalkedRoute &route : signedInRoutes()) {
                stage.router->go(route.location, route.extra);
                expectRest(route.location);
                // The home's tabs, and the home again as it comes back from them.
                const QList<NavbarTab *> tabs = stage.homeTabs();
                // Tab runs from 1 to the tab count, and tab % count ends on 0. With 3 tabs the
                // order is 1, 2, 0, so the last step brings the home tab back.
                for (qsizetype tab = 1; tab <= tabs.size(); ++tab) {
                    // value() gives null for a missing index, and the assertion that follows
                    // reports it by number.
                    NavbarTab *target = stage.homeTabs().value(tab % tabs.size());
                    ASSERT_TRUE(target) << who << ": no tab " << tab;
                    target->activate();
                    expectRest(QStringLiteral("home tab %1").arg(tab % tabs.size()));
                }
            }
            for (const WalkedDialog &dialog : signedInDialogs()) {
                stage.router->go(dialog.over.location, dialog.over.extra);
                // Settles before the dialog opens, so topScreen is the page's own screen.
                stage.settle();
                ASSERT_TRUE(stage.topScreen()) << dialog.over.location.toStdString();
                // The returned task is kept alive until the stage and its window are gone.
                kept.push_back(dialog.open(stage.topScreen(), *stage.context->container));
                expectRest(dialog.name + QStringLiteral(" over ") + dialog.over.location);
                // Removes the modal before the next dialog, so dialogs never stack up.
                ContextExtensions::removeModal();
            }
        }
    }
}

TEST(RestCheck, EverySignedOutPageComesToRestAtEverySize)
{
    std::vector<std::shared_ptr<void>> kept;
    WalkStage stage(false);
    // The session is set to unauthenticated before the walk, so the signed-out routes are reached
    // without a redirect.
    stage.context->setSession(SessionStatus::unauthenticated);
    RestCheck check(stage.window);
    for (const QSize size : restSizes) {
        stage.resize(size);
        for (const WalkedRoute &route : signedOutRoutes()) {
            stage.router->go(route.location, route.extra);
            const QString restless = check.restlessness([&] { stage.settle(); });
            EXPECT_TRUE(restless.isEmpty()) << size.width() << "×" << size.height() << ", " << route.location.toStdString() << ": "
                                            << restless.toStdString();
        }
        for (const WalkedDialog &dialog : signedOutDialogs()) {
            stage.router->go(dialog.over.location, dialog.over.extra);
            stage.settle();
            ASSERT_TRUE(stage.topScreen()) << dialog.over.location.toStdString();
            kept.push_back(dialog.open(stage.topScreen(), *stage.context->container));
            const QString restless = check.restlessness([&] { stage.settle(); });
            EXPECT_TRUE(restless.isEmpty()) << size.width() << "×" << size.height() << ", " << dialog.name.toStdString() << ": "
                                            << restless.toStdString();
            ContextExtensions::removeModal();
        }
    }
}

} // namespace
