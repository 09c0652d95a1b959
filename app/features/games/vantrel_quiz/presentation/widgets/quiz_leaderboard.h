#pragma once

#include "app/features/games/vantrel_quiz/domain/models/quiz_models.h"
#include "app/shared/widgets/layout/scaled_box.h"

// "Weekly Leaderboard": the first five entries of the result in the order received; the learner's row is green.
class QuizLeaderboard : public ScaledBox {
    Q_OBJECT
public:
    static constexpr int maxRows = 5;

    QuizLeaderboard(const QuizResult &result, bool tablet, QWidget *parent = nullptr);

    // Gold, silver and bronze for the first three ranks, grey after.
    static QColor rankColor(qint64 rank);
    // The name as the row shows it: " (You)" after the learner's own.
    static QString nameText(const vantrel_quiz::LeaderboardEntry &entry);
    int rowCount() const { return m_rows; }

private:
    int m_rows = 0;
};
