#pragma once

#include "app/features/games/vantrel_quiz/domain/models/quiz_v2_models.h"
#include "app/shared/widgets/layout/scaled_box.h"

class AppText;

// One ranked learner: the rank badge (gold, silver and bronze for the first three), the name with the school
// under it, and the points; the learner's own row is green and reads "You · ".
class QuizV2LeaderboardRow : public ScaledBox {
    Q_OBJECT
public:
    QuizV2LeaderboardRow(const QuizV2LeaderboardEntry &entry, bool highlighted, QWidget *parent = nullptr);

    const QuizV2LeaderboardEntry &entry() const { return m_entry; }
    bool isHighlighted() const { return m_highlighted; }
    QString nameText() const;
    QString institutionText() const;
    QString pointsText() const;
    // The badge's face for a rank: gold, silver, bronze, else white.
    static QColor badgeColor(qint64 rank);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QuizV2LeaderboardEntry m_entry;
    bool m_highlighted;
    AppText *m_name;
    AppText *m_institution;
    AppText *m_points;
};
