/*
 * Holds the solo topic as published state and writes each choice to preferences under
 * preferenceKey; the stored name is read once, at construction.
 */
#include "app/features/games/maths_challenge/presentation/controllers/solo_topic_controller.h"

#include "app/core/utils/app_logger.h"
#include "app/features/games/maths_challenge/domain/models/maths_enums.h"
#include "app/platform/preferences_store.h"

namespace {

QuestionTopic storedTopic(const PreferencesStore &preferences)
{
    const auto text = preferences.getString(QLatin1String(SoloTopicController::preferenceKey));
    return text ? questionTopicFromName(*text).value_or(QuestionTopic::arithmetic) : QuestionTopic::arithmetic;
}

} // namespace

SoloTopicController::SoloTopicController(std::shared_ptr<PreferencesStore> preferences, QObject *parent)
    : Notifier<QuestionTopic>(storedTopic(*preferences), parent), m_preferences(std::move(preferences))
{
}

void SoloTopicController::choose(QuestionTopic topic)
{
    // The state changes before the write, so a failed store is only logged and the choice still
    // holds for this controller's life.
    setState(topic);
    if (!m_preferences->setString(QLatin1String(preferenceKey), questionTopicName(topic)))
        AppLogger::w(QStringLiteral("Solo practice: the chosen topic could not be stored"));
}
