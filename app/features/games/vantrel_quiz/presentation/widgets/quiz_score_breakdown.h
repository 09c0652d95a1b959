#pragma once

#include "app/shared/widgets/layout/scaled_box.h"

class AppText;

// "Score Breakdown": correct answers with their base points, the speed bonus and the total.
class QuizScoreBreakdown : public ScaledBox {
    Q_OBJECT
public:
    QuizScoreBreakdown(const QString &correctText, int basePoints, int speedBonus, int totalPoints, bool tablet,
                       QWidget *parent = nullptr);

    // The rows' point texts in order: base, bonus, total.
    QStringList pointTexts() const;
    // The rows' sub-labels in order (empty where a row has none).
    QStringList subLabels() const;

private:
    QList<AppText *> m_points;
    QStringList m_subLabels;
};
