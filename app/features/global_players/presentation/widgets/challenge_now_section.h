#pragma once

#include "app/core/domain/question_topic.h"
#include "app/core/domain/questions/player_level.h"
#include "app/shared/widgets/layout/scaled_box.h"

#include <functional>

class AppPressedContainer;
class MathsTopicTabs;

// The selector's part for a game chosen beforehand: the topic tabs (a speed race of a challenger or master
// only) and "Challenge Now", which runs the action with the chosen topic (arithmetic without the tabs).
class ChallengeNowSection : public ScaledBox {
    Q_OBJECT
public:
    ChallengeNowSection(const QString &gameType, PlayerLevel level, std::function<void(QuestionTopic)> onChallenge,
                        QWidget *parent = nullptr);

    static bool offersTopics(const QString &gameType, PlayerLevel level);
    // The learner's level as it arrives: the topic tabs come or go with it.
    void setLevel(PlayerLevel level);

    MathsTopicTabs *topicTabs() const { return m_tabs; }
    AppPressedContainer *challengeButton() const { return m_button; }
    QuestionTopic selectedTopic() const { return m_topic; }

private:
    QString m_gameType;
    QuestionTopic m_topic = QuestionTopic::arithmetic;
    MathsTopicTabs *m_tabs = nullptr;
    AppPressedContainer *m_button = nullptr;
};
