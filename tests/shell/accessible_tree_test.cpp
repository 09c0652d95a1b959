#include "app/shared/routing/app_router.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "tests/shell/walk_stage.h"
#include "tests/support/accessible_tree_check.h"

#include <QHash>

#include <gtest/gtest.h>

namespace {

// Buttons that are rightly off as their page or dialog opens (a form's submit waiting for its fields, a locked
// section), by where they are.
const QHash<QString, QStringList> accessibleTreeOffButtons{
    {QStringLiteral("/login"), {QStringLiteral("Sign In")}},
    {QStringLiteral("/signup"), {QStringLiteral("Sign Up")}},
    {QStringLiteral("/forgot-password"), {QStringLiteral("Send Reset Link")}},
    {QStringLiteral("/edit-profile"), {QStringLiteral("Save Changes")}},
    {QStringLiteral("/register-avatar?isEditing=true"), {QStringLiteral("Save Changes")}},
    {QStringLiteral("/game/zuno"),
     {QStringLiteral("Section 2 locked"), QStringLiteral("Section 3 locked"), QStringLiteral("Section 4 locked"),
      QStringLiteral("Section 5 locked")}},
    {QStringLiteral("report form over /help-support"), {QStringLiteral("Submit Report")}},
};

// Walks every page (and the home's tabs) and every dialog and sheet over them, reporting what a screen reader
// would hear wrong on each, prefixed with where it was heard.
QStringList accessibleTreeWalkFaults(WalkStage &stage, const QList<WalkedRoute> &routes, const QList<WalkedDialog> &dialogs)
{
    QStringList out;
    std::vector<std::shared_ptr<void>> kept; // awaited dialogs' tasks, kept until their dialogs have gone
    // `under` is the page beneath a dialog: its buttons that are rightly off stay so beneath it.
    const auto check = [&](const QString &where, const QString &under) {
        stage.settle();
        const QStringList off = accessibleTreeOffButtons.value(where) + accessibleTreeOffButtons.value(under);
        for (const QString &fault : accessibleTreeFaults(&stage.window, off))
            out << where + QStringLiteral(": ") + fault;
    };
    for (const WalkedRoute &route : routes) {
        stage.router->go(route.location, route.extra);
        check(route.location, {});
        const QList<NavbarTab *> tabs = stage.homeTabs();
        for (qsizetype tab = 1; tab < tabs.size(); ++tab) {
            NavbarTab *target = stage.homeTabs().value(tab);
            if (!target) {
                out << QStringLiteral("home: no tab %1").arg(tab);
                continue;
            }
            stage.showHomeTab(target);
            check(QStringLiteral("home tab %1").arg(tab), {});
        }
        if (!tabs.isEmpty() && stage.homeTabs().value(0))
            stage.homeTabs().value(0)->activate();
    }
    for (const WalkedDialog &dialog : dialogs) {
        stage.router->go(dialog.over.location, dialog.over.extra);
        stage.settle();
        if (!stage.topScreen()) {
            out << dialog.name + QStringLiteral(": no page at ") + dialog.over.location;
            continue;
        }
        kept.push_back(dialog.open(stage.topScreen(), *stage.context->container));
        check(dialog.name + QStringLiteral(" over ") + dialog.over.location, dialog.over.location);
        ContextExtensions::removeModal();
        stage.settle();
    }
    return out;
}

// Each page, sheet and dialog, for a pupil and a personal account and signed out: every dialog has a name and none
// sits in another, nothing is heard twice, text reads in the order it is drawn, no part is named by symbols, and alike
// controls say which they are.
TEST(AccessibleTree, EveryPageAndDialogReadsEachThingOnce)
{
    for (const bool pupil : {true, false}) {
        SCOPED_TRACE(pupil ? "pupil" : "personal account");
        WalkStage stage(pupil);
        const QStringList faults = accessibleTreeWalkFaults(stage, signedInRoutes(), signedInDialogs());
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        // A session that ended on the way would have shown the sign-in page in place of every page.
        EXPECT_EQ(stage.context->session()->state().status, SessionStatus::ready) << "the walk signed the learner out";
    }
    WalkStage stage(false);
    stage.context->setSession(SessionStatus::unauthenticated);
    const QStringList faults = accessibleTreeWalkFaults(stage, signedOutRoutes(), signedOutDialogs());
    EXPECT_TRUE(faults.isEmpty()) << "signed out:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace
