#pragma once

#include "app/shared/widgets/layout/scaled_box.h"

#include <optional>

class AvatarCircle;

// "You" with the learner's avatar, "VS", and the opponent's name with theirs: the waiting room and the
// match-found screen both show it.
class LobbyVersusRow : public ScaledBox {
    Q_OBJECT
public:
    LobbyVersusRow(const std::optional<QString> &ownAvatarKey, const QString &opponentName, const QString &opponentAvatarKey,
                   double diameter, QWidget *parent = nullptr);
    AvatarCircle *ownAvatar() const { return m_own; }
    AvatarCircle *opponentAvatar() const { return m_opponent; }

private:
    AvatarCircle *m_own;
    AvatarCircle *m_opponent;
};
