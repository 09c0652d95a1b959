/*
 * Pure helpers for the results review and the leaderboard sheet. They pair review items with their
 * questions, build the answer lines, judge correctness, choose the sheet body from the controller
 * state, and decide whether the learner's own row is pinned.
 */
#include "app/features/games/vantrel_quiz/presentation/utils/quiz_v2_results_rules.h"

#include <QHash>

namespace QuizV2ResultsRules {

QList<QPair<QuizV2ReviewItem, QuizV2Question>> reviewPairs(const QList<QuizV2ReviewItem> &review, const QList<QuizV2Question> &questions)
{
    // insert replaces an existing id, so when two questions share an id the later one wins.
    QHash<QString, QuizV2Question> byId;
    for (const QuizV2Question &question : questions)
        byId.insert(question.id, question);
    QList<QPair<QuizV2ReviewItem, QuizV2Question>> pairs;
    // The output follows the review's order; review items with no matching question are dropped,
    // and questions with no review item never appear.
    for (const QuizV2ReviewItem &item : review) {
        const auto found = byId.constFind(item.questionId);
        if (found != byId.constEnd())
            pairs.append({item, *found});
    }
    return pairs;
}

// An unanswered item (no selectedIndex) counts as wrong.
bool isCorrect(const QuizV2ReviewItem &item) { return item.selectedIndex && *item.selectedIndex == item.correctIndex; }

QString yourAnswerText(const QuizV2ReviewItem &item, const QuizV2Question &question)
{
    // A negative or out-of-range selection is shown as "Not answered", the same as no selection.
    if (!item.selectedIndex || *item.selectedIndex < 0 || *item.selectedIndex >= question.options.size())
        return QStringLiteral("Your answer: Not answered");
    return QStringLiteral("Your answer: ") + question.options.at(*item.selectedIndex);
}

QString correctAnswerText(const QuizV2ReviewItem &item, const QuizV2Question &question)
{
    if (item.correctIndex < 0 || item.correctIndex >= question.options.size())
        return QStringLiteral("Correct answer: —");
    return QStringLiteral("Correct answer: ") + question.options.at(item.correctIndex);
}

SheetBody sheetBodyFor(const QuizV2State &state)
{
    // Loading wins over everything. A FORBIDDEN code wins over a missing board. Any other state
    // without a leaderboard counts as failed.
    if (state.isLoading)
        return SheetBody::spinner;
    if (state.errorCode == QStringLiteral("FORBIDDEN"))
        return SheetBody::forbidden;
    if (!state.leaderboard)
        return SheetBody::failed;
    if (state.leaderboard->entries.isEmpty())
        return SheetBody::empty;
    return SheetBody::rows;
}

bool isPinned(const QuizV2LeaderboardResponse &board)
{
    // Pinned only when the response has a current user whose userId matches no listed entry.
    if (!board.currentUser)
        return false;
    for (const QuizV2LeaderboardEntry &entry : board.entries)
        if (entry.userId == board.currentUser->userId)
            return false;
    return true;
}

} // namespace QuizV2ResultsRules
