#pragma once

#include "app/features/global_players/presentation/widgets/challenge_dialog_frame.h"

#include <functional>

class AppButton;
class AppText;
class Route;

// The notice to the sender of a challenge that ended without a match: expired, cancelled or declined.
class ChallengeStatusModal : public ChallengeDialogFrame {
    Q_OBJECT
public:
    ChallengeStatusModal(const QString &opponentName, const QString &status, std::function<void()> onGotIt, QWidget *parent = nullptr);

    // Opens the notice as a dialog route over `context`'s root navigator; "Got it" closes it, then runs
    // `dismissed`. Null without a navigator.
    static Route *show(QWidget *context, std::function<void()> dismissed, const QString &opponentName, const QString &status);

    static QString title(const QString &status);
    static QString text(const QString &status, const QString &opponentName);

    AppText *titleText() const { return m_title; }
    AppText *messageText() const { return m_message; }
    AppButton *gotItButton() const { return m_gotIt; }

private:
    AppText *m_title;
    AppText *m_message;
    AppButton *m_gotIt;
};
