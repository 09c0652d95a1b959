#pragma once

#include "app/core/domain/multiplayer/match_start_error.h"
#include "app/shared/widgets/layout/scaled_box.h"

#include <functional>
#include <optional>

class AppButton;
class AppIcon;
class AppText;

// Why a live match did not start, as a whole page: an icon, the message (announced to screen readers) and
// "Back to menu", which runs the back action. It changes no state itself; the lobby, the duel and the race
// all show it.
class MatchStartFailedView : public ScaledBox {
    Q_OBJECT
public:
    MatchStartFailedView(MatchStartError error, std::optional<QString> opponentName, std::function<void()> onBack,
                         QWidget *parent = nullptr);

    // The message for the failure; the opponent's name, or "Your opponent", begins the two about the opponent.
    static QString message(MatchStartError error, const std::optional<QString> &opponentName);
    // "wifiOff" for offline, "personOff" for the opponent not joining or leaving, "errorOutline" otherwise.
    static QString iconName(MatchStartError error);

    MatchStartError error() const { return m_error; }
    AppText *messageView() const { return m_message; }
    AppIcon *icon() const { return m_icon; }
    AppButton *backButton() const { return m_back; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    MatchStartError m_error;
    AppIcon *m_icon;
    AppText *m_message;
    AppButton *m_back;
    bool m_announced = false;
};
