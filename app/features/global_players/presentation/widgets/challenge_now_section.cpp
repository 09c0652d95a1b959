#include "app/features/global_players/presentation/widgets/challenge_now_section.h"

#include "app/core/theme/app_colors.h"
#include "app/features/global_players/presentation/widgets/challenge_action_button.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/game/maths_topic_tabs.h"
#include "app/shared/widgets/layout/widget_disposal.h"

#include <QPointer>

#include <iterator>

ChallengeNowSection::ChallengeNowSection(const QString &gameType, PlayerLevel level,
                                         std::function<void(QuestionTopic)> onChallenge, QWidget *parent)
    : ScaledBox(QBoxLayout::TopToBottom, parent), m_gameType(gameType)
{
    setAutoFillBackground(false);
    box()->setDesignSpacing(16);
    // The tabs first, so that Tab reaches them before the button they set, as they read.
    setLevel(level);
    QPointer<ChallengeNowSection> self(this);
    m_button = challengeActionButton(QStringLiteral("Challenge Now"), AppColors::green(), [self, onChallenge]() {
        if (!self)
            return;
        // Without the tabs the race is arithmetic. A copy: the action closes the selector, this button with it.
        const auto action = onChallenge;
        action(self->m_tabs ? self->m_topic : QuestionTopic::arithmetic);
    });
    m_button->setShadowColor(AppColors::green900());
    box()->addWidget(m_button);
}

void ChallengeNowSection::setLevel(PlayerLevel level)
{
    const bool offered = offersTopics(m_gameType, level);
    if (offered == (m_tabs != nullptr))
        return;
    if (!offered) {
        box()->removeWidget(m_tabs);
        discardWidget(m_tabs);
        m_tabs = nullptr;
        m_topic = QuestionTopic::arithmetic;
        return;
    }
    QPointer<ChallengeNowSection> self(this);
    m_tabs = new MathsTopicTabs(m_topic, [self](QuestionTopic topic) {
        if (!self)
            return;
        self->m_topic = topic;
        self->m_tabs->setSelected(topic);
    });
    box()->insertWidget(0, m_tabs);
    m_tabs->show();
    // Tabs that come after the button (the level arrived later) still come first on Tab.
    if (m_button)
        QWidget::setTabOrder(m_tabs->tab(allQuestionTopics[std::size(allQuestionTopics) - 1]), m_button);
}

bool ChallengeNowSection::offersTopics(const QString &gameType, PlayerLevel level)
{
    return gameType == QLatin1String("speed_race") && (level == PlayerLevel::challenger || level == PlayerLevel::master);
}
