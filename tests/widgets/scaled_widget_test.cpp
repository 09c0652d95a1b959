/*
 * Checks how ScaledWidget places its children again. After a change of scale it places them once,
 * after the widget's own scaleChanged hook has run. On a followed layout request it places them
 * only when what the children ask for has changed. When told to, it grows to a child's request or
 * answers on a later event turn, and it comes to rest when a placing makes a child ask again.
 * PlacingProbe counts its placeChildren calls and records the unit it saw, while PlacingAsker
 * raises layout requests by changing its own size hint. The last tests scan the application
 * sources for scaleChanged hooks that place children themselves and for layout requests handled
 * outside the base, and check that scanner on sample text.
 */
#include "app/shared/widgets/layout/scale_context.h"
#include "app/shared/widgets/layout/scaled_widget.h"
#include "tests/support/build_paths.h"
#include "tests/support/rest_check.h"
#include "tests/support/widget_test_helpers.h"
#include "tests/support/source_files.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A child that asks for a size of its own, as a widget whose layout changed does: its request reaches itself.
class PlacingAsker : public QWidget {
public:
    using QWidget::QWidget;
    // The default 40x20 is the size GrowsWithAChildThatAsksForMoreRoom expects the probe to take
    // before any ask.
    QSize asked{40, 20};
    QSize sizeHint() const override { return asked; }
    void ask(QSize size)
    {
        asked = size;
        // The request is posted rather than sent, so it only arrives on a later processEvents
        // turn, which is why each test runs placingTurns before it checks anything.
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    }
};

// A kit widget that places its children by hand at the sizes they ask for, one under the other, and counts
// its placings.
class PlacingProbe : public ScaledWidget {
public:
    using ScaledWidget::ScaledWidget;
    using ScaledWidget::followLayoutRequests;
    // Tests compare this count before and after an action and never read its absolute value, since
    // activation may place any number of times.
    int placings = 0;
    int unitWhenPlaced = 0;
    std::function<void()> whilePlacing;
    QSize sizeHint() const override
    {
        QSize total(0, 0);
        for (const QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            total = QSize(qMax(total.width(), child->sizeHint().width()), total.height() + child->sizeHint().height());
        return total;
    }

protected:
    void scaleChanged() override
    {
        ScaledWidget::scaleChanged();
        // m_unit is set after the base hook returns, so unitWhenPlaced shows whether the placing
        // came after this override finished: at factor 2.0, px(10) gives 20, and a placing made
        // inside the base call would still see the old 10.
        m_unit = px(10);
    }
    void placeChildren() override
    {
        ++placings;
        unitWhenPlaced = m_unit;
        int y = 0;
        for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // Hidden children get no geometry, so hiding a sibling changes what a placing does,
            // which the followed-request test counts as a change.
            if (child->isHidden())
                continue;
            child->setGeometry(0, y, child->sizeHint().width(), child->sizeHint().height());
            y += child->sizeHint().height();
        }
        // This runs after every child is positioned, so a test can raise new requests from inside
        // a placing.
        if (whilePlacing)
            whilePlacing();
    }

private:
    int m_unit = 0;
};

// Three turns leave room for the posted request, the probe's answer and any answer deferred to the
// next turn.
void placingTurns(int turns = 3)
{
    for (int i = 0; i < turns; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST(ScaledWidget, PlacesItsChildrenAgainAfterAChangeOfScaleOnceItsOwnWorkIsDone)
{
    QWidget window;
    window.resize(400, 300);
    auto *probe = new PlacingProbe(&window);
    probe->setGeometry(0, 0, 400, 300);
    activateForTest(&window);
    // At factor 1 the hook's px(10) is 10, so this confirms activation ran the hook and then
    // placed at least once.
    ASSERT_EQ(probe->unitWhenPlaced, 10);

    const int before = probe->placings;
    // No processEvents follows, so the placing must happen inside this call.
    ScaleContext::setFactor(&window, 2.0);
    // Placed at once, without a resize, with the sizes its own hook worked out at the new scale.
    EXPECT_EQ(probe->placings, before + 1);
    EXPECT_EQ(probe->unitWhenPlaced, 20);
}

TEST(ScaledWidget, AnswersAFollowedLayoutRequestOnlyWhenWhatWasAskedForChanged)
{
    QWidget window;
    window.resize(400, 300);
    auto *probe = new PlacingProbe(&window);
    probe->setGeometry(0, 0, 400, 300);
    auto *asker = new PlacingAsker(probe);
    auto *sibling = new QWidget(probe);
    probe->followLayoutRequests(asker);
    // The probe also follows its own requests, so a LayoutRequest posted straight to it goes
    // through the same guarded answer, and the expected outcome is no placing when nothing
    // changed.
    probe->followLayoutRequests(probe);
    activateForTest(&window);
    placingTurns();

    struct Step {
        const char *what;
        std::function<void()> act;
        bool placed;
    };
    // The fifth step deletes the asker and makes a new one, so the lambdas capture this pointer by
    // reference to always reach the current child.
    PlacingAsker *latest = asker;
    // The steps depend on their order: the second asks for the 50x60 already asked, so it must not
    // place, and the fifth builds a different child asking for the same 50x60, which must still
    // place.
    const QList<Step> steps{
        {"the child asks for a new size", [&] { latest->ask(QSize(50, 60)); }, true},
        {"the child asks for the size it has", [&] { latest->ask(QSize(50, 60)); }, false},
        {"another child hides", [&] { sibling->hide(); }, true},
        {"a request with nothing changed", [&] { QCoreApplication::postEvent(probe, new QEvent(QEvent::LayoutRequest)); }, false},
        {"the child is replaced by one alike", [&] {
             delete latest;
             // The newcomer is never passed to followLayoutRequests, yet the step still expects a
             // placing.
             latest = new PlacingAsker(probe);
             latest->asked = QSize(50, 60);
             latest->show();
         }, true},
    };
    for (const Step &step : steps) {
        const int before = probe->placings;
        step.act();
        placingTurns();
        // Only whether the count rose is compared, not by how much.
        EXPECT_EQ(probe->placings > before, step.placed) << step.what;
    }
    // By now the sibling is hidden and the old asker is deleted, so the newcomer is the only
    // visible child and is placed at y 0 with its own 50x60.
    EXPECT_EQ(latest->geometry(), QRect(0, 0, 50, 60)) << "the new child stands where the probe puts it";
}

TEST(ScaledWidget, GrowsWithAChildThatAsksForMoreRoom)
{
    QWidget window;
    window.resize(400, 300);
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto *probe = new PlacingProbe;
    // A fixed size policy makes the column give the probe exactly its sizeHint, which starts at
    // the asker's default 40x20.
    probe->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    column->addWidget(probe, 0, Qt::AlignLeft | Qt::AlignTop);
    auto *asker = new PlacingAsker(probe);
    // grow lets the probe take the asker's new 80x90 as its own size, and place puts the asker at
    // that size.
    probe->followLayoutRequests(asker, ScaledWidget::LayoutAnswer::grow | ScaledWidget::LayoutAnswer::place);
    activateForTest(&window);
    placingTurns();
    ASSERT_EQ(probe->size(), QSize(40, 20));

    asker->ask(QSize(80, 90));
    placingTurns();
    EXPECT_EQ(probe->size(), QSize(80, 90));
    EXPECT_EQ(asker->geometry(), QRect(0, 0, 80, 90));
}

TEST(ScaledWidget, AnswersOnTheNextTurnWhenAskedTo)
{
    QWidget window;
    window.resize(400, 300);
    auto *probe = new PlacingProbe(&window);
    probe->setGeometry(0, 0, 400, 300);
    auto *asker = new PlacingAsker(probe);
    probe->followLayoutRequests(asker, ScaledWidget::LayoutAnswer::place | ScaledWidget::LayoutAnswer::nextTurn);
    activateForTest(&window);
    placingTurns();

    const int before = probe->placings;
    asker->ask(QSize(70, 30));
    // This delivers only the asker's pending request, so with nextTurn the probe must not have
    // placed yet.
    QCoreApplication::sendPostedEvents(asker, QEvent::LayoutRequest);
    EXPECT_EQ(probe->placings, before) << "the source lays its own children out first";
    placingTurns();
    EXPECT_EQ(probe->placings, before + 1);
    EXPECT_EQ(asker->geometry(), QRect(0, 0, 70, 30));
}

// A placing that makes the placed child ask again, at once and on the next turn, as a child whose layout is
// invalidated by its new box does: answered by placing again, it would never rest.
TEST(ScaledWidget, APlacingThatMakesItsChildAskAgainComesToRest)
{
    QWidget window;
    window.resize(400, 300);
    auto *probe = new PlacingProbe(&window);
    probe->setGeometry(0, 0, 400, 300);
    auto *asker = new PlacingAsker(probe);
    probe->followLayoutRequests(asker);
    int nested = 0;
    // Each placing sends one request at once and posts another for a later turn; nested counts
    // placings made inside the synchronous send.
    probe->whilePlacing = [&] {
        QEvent now(QEvent::LayoutRequest);
        const int placingsBefore = probe->placings;
        QCoreApplication::sendEvent(asker, &now);
        nested += probe->placings - placingsBefore;
        QCoreApplication::postEvent(asker, new QEvent(QEvent::LayoutRequest));
    };
    activateForTest(&window);
    asker->ask(QSize(60, 60));

    // The test expects an empty report from restlessness, meaning the window settled instead of
    // placing forever.
    RestCheck check(window);
    EXPECT_EQ(check.restlessness({}), QString());
    EXPECT_EQ(nested, 0) << "a request met while placing is not answered inside that placing";
    EXPECT_EQ(asker->geometry(), QRect(0, 0, 60, 60));
}

namespace {

// The `{...}` block that opens at `open` in `text`, braces inside it included.
QString placingRuleBlock(const QString &text, qsizetype open)
{
    // Only brace characters are counted, so the block ends at the brace that brings the depth back
    // to zero.
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        if (text[i] == u'{')
            ++depth;
        else if (text[i] == u'}' && --depth == 0)
            return text.mid(open, i - open + 1);
    }
    // A block that never closes yields the rest of the text.
    return text.mid(open);
}

// `body` without the bodies of the lambdas in it: work they queue for later is not the hook's own.
QString placingRuleWithoutLambdas(QString body)
{
    // This matches a capture list without nested brackets, an optional parameter list without
    // nested parentheses, an optional mutable, and the lambda's opening brace.
    static const QRegularExpression lambda(QStringLiteral(R"(\[[^\[\]]*\]\s*(\([^()]*\))?\s*(mutable\s*)?\{)"));
    // Each removal shifts the text, so the search starts again instead of continuing from the last
    // match.
    for (QRegularExpressionMatch m = lambda.match(body, 1); m.hasMatch(); m = lambda.match(body, 1)) {
        // The pattern ends on the lambda's opening brace, so the brace is one before capturedEnd.
        const qsizetype open = m.capturedEnd() - 1;
        // This removes everything from the capture list through the matching closing brace.
        body.remove(m.capturedStart(), open - m.capturedStart() + placingRuleBlock(body, open).size());
    }
    return body;
}

// What a kit widget does by hand that its base does for it: "<file>: <what>" for each.
QStringList placingRuleOffences(const QString &root, int &hooksRead)
{
    // The optional class qualifier is captured so that the report can name it, and the match ends
    // on the body's opening brace.
    static const QRegularExpression scaleHook(
        QStringLiteral(R"(\bvoid\s+(\w+::)?scaleChanged\s*\(\s*\)\s*(override\s*)?(final\s*)?\{)"));
    static const QRegularExpression places(QStringLiteral(R"(\bplaceChildren\s*\()"));
    // These three forms catch a comparison written either way round and a switch case.
    static const QRegularExpression layoutHandler(
        QStringLiteral(R"((==\s*QEvent::LayoutRequest\b)|(\bQEvent::LayoutRequest\s*==)|(\bcase\s+QEvent::LayoutRequest\b))"));
    const QString base = QStringLiteral("app/shared/widgets/layout/scaled_widget.cpp");
    QStringList found;
    for (const SourceFile &source : sourceFilesUnder(root, QStringLiteral("app"))) {
        const QString &relative = source.relative;
        // An unreadable file is reported as an offence rather than skipped, so it cannot pass
        // unseen.
        if (!source.text) {
            found << relative + QStringLiteral(": unreadable");
            continue;
        }
        const QString &text = *source.text;
        for (auto m = scaleHook.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch hook = m.next();
            ++hooksRead;
            const QString body = placingRuleBlock(text, hook.capturedEnd() - 1);
            if (placingRuleWithoutLambdas(body).contains(places))
                found << QStringLiteral("%1: %2scaleChanged places the children, which the base does after it")
                             .arg(relative, hook.captured(1));
        }
        // The base file may handle layout requests, but its own scaleChanged hooks were still
        // checked above.
        if (relative == base)
            continue;
        for (auto m = layoutHandler.globalMatch(text); m.hasNext();) {
            const qsizetype at = m.next().capturedStart();
            // The line is found by counting the newlines before the match and adding one.
            found << QStringLiteral("%1:%2: a layout request handled by hand, not through followLayoutRequests")
                         .arg(relative)
                         .arg(text.left(at).count(u'\n') + 1);
        }
    }
    return found;
}

} // namespace

// One way to place again: a kit widget leaves the placing after a change of scale to its base, and follows a
// layout request through the base's guarded answer, which keeps a page at rest.
TEST(ScaledWidget, NoKitWidgetPlacesAgainByHandWhereTheBaseDoesIt)
{
    int hooksRead = 0;
    const QStringList offences = placingRuleOffences(sourcePath(QString()), hooksRead);
    // More than 20 hooks must be read, so a scanner that silently matches nothing fails here
    // instead of passing with no offences.
    EXPECT_GT(hooksRead, 20) << "the scale hooks were not found";
    EXPECT_TRUE(offences.isEmpty()) << offences.size() << " offences:\n" << offences.join(u'\n').toStdString();
}

TEST(ScaledWidget, ThePlacingRuleReadsTheFormsItForbids)
{
    // The only placeChildren in this hook sits inside a lambda, so stripping the lambdas must
    // leave none.
    const QString hook = QStringLiteral(
        "void A::scaleChanged()\n{\n    ScaledWidget::scaleChanged();\n    m_rebuild = [this] { placeChildren(); };\n}\n");
    EXPECT_FALSE(placingRuleWithoutLambdas(hook).contains(QStringLiteral("placeChildren")))
        << "work a lambda queues for later is not the hook's";
    // The nested if braces check that placingRuleBlock does not stop at the first closing brace,
    // so a placing inside the if is still found.
    const QString inlineHook = QStringLiteral("    void scaleChanged() override\n    {\n        if (x) {\n"
                                              "            placeChildren();\n        }\n    }\n");
    const qsizetype open = inlineHook.indexOf(u'{');
    EXPECT_TRUE(placingRuleWithoutLambdas(placingRuleBlock(inlineHook, open)).contains(QStringLiteral("placeChildren")));
}
