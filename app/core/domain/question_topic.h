#pragma once

#include <QString>

#include <optional>

// The kind of maths a question set practises (shared by the question engine and the maths challenge).
enum class QuestionTopic { arithmetic, algebra };

inline QString questionTopicName(QuestionTopic topic)
{
    return topic == QuestionTopic::algebra ? QStringLiteral("algebra") : QStringLiteral("arithmetic");
}

// The tab label of the topic.
inline QString questionTopicLabel(QuestionTopic topic)
{
    return topic == QuestionTopic::algebra ? QStringLiteral("Algebra") : QStringLiteral("Arithmetic");
}

inline constexpr QuestionTopic allQuestionTopics[] = {QuestionTopic::arithmetic, QuestionTopic::algebra};
