#pragma once

#include "app/core/db/tables/quiz_attempt.h"
#include "app/core/providers/async_value.h"
#include "app/features/games/vantrel_quiz/domain/models/quiz_models.h"
#include "app/shared/widgets/layout/scaled_box.h"

#include <optional>

class AppPressedContainer;
class AppText;
class QVariantAnimation;

// One past attempt: the week and date, and on a tap the score, accuracy, correct count and weekly rank.
class QuizHistoryCard : public ScaledBox {
    Q_OBJECT
public:
    static constexpr int expandMs = 300;

    QuizHistoryCard(const QuizAttempt &attempt, bool tablet, QWidget *parent = nullptr);

    // "2026-03-07" from the stored submission time; "Unknown Date" without one.
    static QString dateText(const std::optional<QDateTime> &submittedAt);
    // "Score", "Accuracy", "Correct" badge values.
    static QStringList values(const QuizAttempt &attempt);
    static QString rankText(const AsyncValue<std::optional<vantrel_quiz::LeaderboardEntry>> &rank);

    void setRank(const AsyncValue<std::optional<vantrel_quiz::LeaderboardEntry>> &rank);
    void toggle();
    // Shows the details at once, without the animation (a rebuilt list keeps what was open).
    void expandAtOnce();
    bool isExpanded() const { return m_expanded; }
    const QString &weekId() const { return m_weekId; }
    QString rankShown() const;
    AppPressedContainer *card() const { return m_card; }
    QVariantAnimation *animation() const { return m_anim; }

private:
    QString m_weekId;
    bool m_expanded = false;
    AppPressedContainer *m_card;
    QWidget *m_details;
    AppText *m_rank = nullptr;
    QWidget *m_indicator = nullptr; // the expand badge
    QVariantAnimation *m_anim;
};
