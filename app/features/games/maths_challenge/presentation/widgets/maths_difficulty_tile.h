#pragma once

#include "app/core/domain/questions/question_tier.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"

#include <functional>

// One tier of the difficulty selector: its emoji, its label over the blurb, on the tier's colours.
class MathsDifficultyTile : public AppPressedContainer {
    Q_OBJECT
public:
    struct Look {
        QString emoji, label;
        QColor face, edge;
    };
    static Look lookOf(QuestionTier tier);
    // The difficulty step a tier starts: 2, 5 or 8.
    static int stepOf(QuestionTier tier);

    MathsDifficultyTile(QuestionTier tier, const QString &blurb, std::function<void()> onTap, QWidget *parent = nullptr);

    QuestionTier tier() const { return m_tier; }
    QString blurb() const { return m_blurb; }

private:
    QuestionTier m_tier;
    QString m_blurb;
};
