#pragma once

#include "app/core/domain/question_topic.h"
#include "app/features/global_players/presentation/widgets/challenge_dialog_frame.h"

#include <functional>

class AppButton;
class AppText;

// The prompt for a challenge from another learner, over any page that is not a game: "Decline" or "Accept".
class IncomingChallengeDialog : public ChallengeDialogFrame {
    Q_OBJECT
public:
    static inline const QString barrierLabel = QStringLiteral("Incoming Challenge");

    IncomingChallengeDialog(const QString &challengerName, const QString &gameLabel, std::function<void()> onDecline,
                            std::function<void()> onAccept, QWidget *parent = nullptr);

    // "Raduza Dired", "an Algebra Speed Race" or "Speed Race".
    static QString gameLabel(const QString &gameType, QuestionTopic topic);

    AppText *messageText() const { return m_message; }
    AppButton *declineButton() const { return m_decline; }
    AppButton *acceptButton() const { return m_accept; }

private:
    AppText *m_message;
    AppButton *m_decline;
    AppButton *m_accept;
};
