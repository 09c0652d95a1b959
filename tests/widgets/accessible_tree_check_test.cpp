/*
 * Runs accessibleTreeFaults over small pages, each built to hold one kind of accessibility fault,
 * or a near variant that must pass, and checks the report. Each case's build callback fills a
 * fresh 300-by-300 page, which is then shown and activated before the check runs. The report's
 * lines are joined with newlines. A case with an empty expected phrase demands no faults at all;
 * any other case demands that the joined report contains its phrase somewhere. Each page lives
 * only for its loop iteration, so no case sees another's widgets.
 */
#include "tests/support/accessible_tree_check.h"
#include "tests/support/widget_test_helpers.h"

#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

namespace {

// One small page per kind of fault the check must find: what it holds, and the words of the fault it must report
// (empty: it must report none).
struct TreeCheckCase {
    // Passed to SCOPED_TRACE so that a failing expectation names the case it came from.
    const char *what;
    // Adds the case's widgets as children of the page it is given; the page deletes them along
    // with itself.
    std::function<void(QWidget *page)> build;
    // A phrase the joined report must contain; a null QString here means the check must find
    // nothing at all.
    QString fault;
};

// Creates a label owned by the page at a fixed geometry, without a layout, so cases that depend on
// where things are drawn (above, below, side by side) get exact positions.
QLabel *treeCheckLabel(QWidget *page, const QString &text, QRect where)
{
    auto *label = new QLabel(text, page);
    label->setGeometry(where);
    return label;
}

TEST(AccessibleTreeCheck, FindsEachKindOfFaultAndPassesItsFix)
{
    const QList<TreeCheckCase> cases{
        {"a tooltip of rich text read as the description",
         [](QWidget *page) {
             QLabel *school = treeCheckLabel(page, QStringLiteral("Brightwater"), {0, 0, 200, 20});
             // The tooltip wraps the same words in markup; the check must report it as markup that
             // would be read aloud.
             school->setToolTip(QStringLiteral("<qt>Brightwater</qt>"));
         },
         QStringLiteral("markup read aloud")},
        {"a description that says the name again",
         [](QWidget *page) {
             auto *button = new QPushButton(QStringLiteral("Edit profile"), page);
             button->setAccessibleDescription(QStringLiteral("Edit profile"));
         },
         QStringLiteral("repeats the name")},
        {"a description that says the state again",
         [](QWidget *page) {
             auto *button = new QPushButton(QStringLiteral("Sign In"), page);
             button->setEnabled(false);
             button->setAccessibleDescription(QStringLiteral("disabled"));
         },
         QStringLiteral("repeats the state")},
        {"a description that says more", [](QWidget *page) {
             auto *button = new QPushButton(QStringLiteral("Hint"), page);
             // Words that differ from both the name and the state must pass, so the check does not
             // flag every description.
             button->setAccessibleDescription(QStringLiteral("(7m max)"));
         }, QString()},
        {"a picture named as the caption beside it",
         [](QWidget *page) {
             // An empty label sized like a picture and named only through its accessible name,
             // placed directly above a caption label that shows the same text.
             treeCheckLabel(page, QString(), {0, 0, 40, 40})->setAccessibleName(QStringLiteral("You"));
             treeCheckLabel(page, QStringLiteral("You"), {0, 48, 40, 20});
         },
         QStringLiteral("side by side that say the same")},
        {"a question read after its answers",
         [](QWidget *page) {
             new QPushButton(QStringLiteral("12"), page);
             // The answer button is the page's only QPushButton at this point; it was created
             // first but is moved 100 pixels down, below the question that spans 0 to 60.
             page->findChild<QPushButton *>()->setGeometry(0, 100, 100, 40);
             auto *question = new QWidget(page); // drawn by hand: named, with nothing inside
             question->setAccessibleName(QStringLiteral("7 + 5"));
             question->setGeometry(0, 0, 100, 60);
         },
         QStringLiteral("though drawn above it")},
        {"a clock drawn by hand and not read",
         [](QWidget *page) { (new QWidget(page))->setObjectName(QStringLiteral("gameClock")); },
         QStringLiteral("a clock that is not read")},
        {"a clock read with its time",
         [](QWidget *page) {
             auto *clock = new QWidget(page);
             clock->setObjectName(QStringLiteral("gameClock"));
             // Giving the clock an accessible name, here its shown time, is what lets the same
             // object name pass.
             clock->setAccessibleName(QStringLiteral("0:30"));
         },
         QString()},
        {"an animation with no name",
         [](QWidget *page) { treeCheckLabel(page, QString(), {0, 0, 40, 40})->setMovie(new QMovie(page)); },
         QStringLiteral("an animation with no name")},
    };
    for (const TreeCheckCase &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh page on the stack for each case, so widgets from one case never reach the next
        // report.
        QWidget page;
        page.resize(300, 300);
        c.build(&page);
        // The check runs only after activateForTest has shown and activated the page with all its
        // children.
        activateForTest(&page);
        const QStringList faults = accessibleTreeFaults(&page);
        // Joined so that one search covers every fault, and so that the whole report is printed
        // when an expectation fails.
        const QString all = faults.join(QLatin1Char('\n'));
        // An empty expected phrase means the report itself must be empty, not merely free of some
        // phrase.
        if (c.fault.isEmpty())
            EXPECT_TRUE(faults.isEmpty()) << all.toStdString();
        else
            EXPECT_TRUE(all.contains(c.fault)) << all.toStdString();
    }
}

} // namespace
