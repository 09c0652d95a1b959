/*
 * Builds the values for a catalogue card's button. primary falls back to the disabled look when
 * its action is empty, so a caller can pass an optional action without checking it. secondary
 * always reads "Leaderboard". disabled stores an empty function, which makes enabled() return
 * false.
 */
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_card_action.h"

#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_palette.h"

QuizV2CardAction QuizV2CardAction::primary(const QString &label, std::function<void()> action, const QColor &face, const QColor &edge)
{
    if (!action)
        return disabled(label);
    return QuizV2CardAction{label, std::move(action), face, edge, Qt::white};
}

QuizV2CardAction QuizV2CardAction::secondary(std::function<void()> action)
{
    return QuizV2CardAction{QStringLiteral("Leaderboard"), std::move(action), QuizV2Palette::secondaryFace(), QuizV2Palette::secondaryEdge(),
                            QuizV2Palette::secondaryText()};
}

QuizV2CardAction QuizV2CardAction::disabled(const QString &label)
{
    return QuizV2CardAction{label, {}, QuizV2Palette::disabledFace(), QuizV2Palette::disabledEdge(), Qt::white};
}
