#pragma once

#include "app/features/global_players/domain/models/pending_challenge_state.h"
#include "app/shared/widgets/layout/scaled_box.h"

#include <functional>

class AppPressedContainer;
class AppText;

// What the players screen shows while a sent challenge waits: whom it went to, the way back to the waiting
// room, and "Cancel Challenge".
class PendingChallengeView : public ScaledBox {
    Q_OBJECT
public:
    PendingChallengeView(const PendingChallengeState &pending, std::function<void()> backToWaitingRoom,
                         std::function<void()> cancel, QWidget *parent = nullptr);

    AppText *headline() const { return m_headline; }
    AppPressedContainer *waitingRoomButton() const { return m_back; }
    AppPressedContainer *cancelButton() const { return m_cancel; }

protected:
    void placeChildren() override;

private:
    AppText *m_headline;
    AppPressedContainer *m_back;
    AppPressedContainer *m_cancel;
};
