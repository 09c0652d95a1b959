#pragma once

#include "app/core/domain/question_topic.h"
#include "app/core/utils/notifier.h"

#include <memory>

class PreferencesStore;

// The topic chosen for solo practice, kept under "maths_solo_topic".
class SoloTopicController final : public Notifier<QuestionTopic> {
public:
    static constexpr const char *preferenceKey = "maths_solo_topic";

    // Reads the stored topic; a missing text or one that names no topic gives arithmetic.
    explicit SoloTopicController(std::shared_ptr<PreferencesStore> preferences, QObject *parent = nullptr);

    void choose(QuestionTopic topic);

private:
    std::shared_ptr<PreferencesStore> m_preferences;
};
