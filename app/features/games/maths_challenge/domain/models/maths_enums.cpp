/*
 * Names and display text for the maths game's enums. Each ...Name function gives the bare value
 * name, and each ...Text function puts the type name and a dot in front of it.
 */
#include "app/features/games/maths_challenge/domain/models/maths_enums.h"

QString questionTopicText(QuestionTopic topic)
{
    return QStringLiteral("QuestionTopic.") + questionTopicName(topic);
}

// Linear search over allQuestionTopics. The comparison is exact and case-sensitive, so "Algebra"
// gives none.
std::optional<QuestionTopic> questionTopicFromName(const QString &name)
{
    for (auto topic : allQuestionTopics)
        if (questionTopicName(topic) == name)
            return topic;
    return std::nullopt;
}

QString soloGameStateName(SoloGameState state)
{
    switch (state) {
    case SoloGameState::loading: return QStringLiteral("loading");
    case SoloGameState::countdown: return QStringLiteral("countdown");
    case SoloGameState::playing: return QStringLiteral("playing");
    case SoloGameState::feedback: return QStringLiteral("feedback");
    case SoloGameState::results: return QStringLiteral("results");
    }
    // Reached only by a value outside the enum, such as one cast from an int, which reads as
    // "loading".
    return QStringLiteral("loading");
}

QString soloGameStateText(SoloGameState state)
{
    return QStringLiteral("SoloGameState.") + soloGameStateName(state);
}

QString submissionTypeName(SubmissionType type)
{
    // Any value other than timeout reads as "answer".
    return type == SubmissionType::timeout ? QStringLiteral("timeout") : QStringLiteral("answer");
}

QString submissionTypeText(SubmissionType type)
{
    return QStringLiteral("SubmissionType.") + submissionTypeName(type);
}
