#pragma once

#include "app/core/domain/question_topic.h"

#include <QString>

#include <optional>

// The phase of a solo practice run, in the order a run passes through them.
enum class SoloGameState { loading, countdown, playing, feedback, results };

// How a problem was closed: an option picked, or the question clock ran out.
enum class SubmissionType { answer, timeout };

// "QuestionTopic.algebra"
QString questionTopicText(QuestionTopic topic);
// The topic a stored or transmitted name stands for; none for any other text.
std::optional<QuestionTopic> questionTopicFromName(const QString &name);

QString soloGameStateName(SoloGameState state);
// "SoloGameState.playing"
QString soloGameStateText(SoloGameState state);

QString submissionTypeName(SubmissionType type);
// "SubmissionType.timeout"
QString submissionTypeText(SubmissionType type);
