#pragma once

#include "app/features/games/vantrel_quiz/domain/models/quiz_v2_models.h"
#include "app/features/games/vantrel_quiz/domain/models/quiz_v2_state.h"

#include <QPair>

// The results screen's and the leaderboard sheet's rules that need no widget.
namespace QuizV2ResultsRules {

// Review items paired with their questions (by id; a later question of one id wins), in review order; items
// without a question are left out.
QList<QPair<QuizV2ReviewItem, QuizV2Question>> reviewPairs(const QList<QuizV2ReviewItem> &review, const QList<QuizV2Question> &questions);

// "Your answer: …" / "Not answered", and the correct answer ("—" when its index is outside the options).
QString yourAnswerText(const QuizV2ReviewItem &item, const QuizV2Question &question);
QString correctAnswerText(const QuizV2ReviewItem &item, const QuizV2Question &question);
bool isCorrect(const QuizV2ReviewItem &item);

// What the leaderboard sheet's body shows.
enum class SheetBody { spinner, forbidden, failed, empty, rows };
SheetBody sheetBodyFor(const QuizV2State &state);
// The learner's own row goes under the list when it is not one of the listed rows.
bool isPinned(const QuizV2LeaderboardResponse &board);

} // namespace QuizV2ResultsRules
