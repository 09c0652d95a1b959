#pragma once

#include "app/core/config/asset_picture_scope.h"
#include "app/features/global_players/domain/models/global_player.h"
#include "app/platform/app_lifecycle.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>

class AppHeaderButton;
class AppText;
class AppTimer;
class LobbyVersusRow;
class ProviderContainer;
class QVariantAnimation;
class ScaledBox;
class TimerFactory;
class WallClock;
class WaitingRoomRadar;

// Where the challenger waits for the other learner's answer: the time left of the challenge's five minutes, a
// radar, and the two avatars. Leaving by the back button keeps the challenge pending; the application being
// paused (minimised or hidden) cancels it, once, and leaves.
class MatchWaitingRoomScreen : public ScaledWidget, public AppLifecycleObserver {
    Q_OBJECT
public:
    static constexpr int kChallengeSeconds = 300;

    struct Dependencies {
        std::shared_ptr<TimerFactory> timers;
        std::shared_ptr<WallClock> clock;
        std::shared_ptr<AppLifecycle> lifecycle;
        // Cancels the challenge at the backend without waiting and clears the pending challenge.
        std::function<void(const QString &challengeId)> cancelChallenge;
        // Back one page when there is one, else home.
        std::function<void()> leave;
        std::optional<QString> ownAvatarKey;
    };

    MatchWaitingRoomScreen(Dependencies dependencies, GlobalPlayer opponent, std::optional<QDateTime> startTime,
                           std::optional<QString> challengeId, QWidget *parent = nullptr);
    ~MatchWaitingRoomScreen() override;
    // The screen over the container's services, clock and router.
    static MatchWaitingRoomScreen *create(ProviderContainer &container, GlobalPlayer opponent, std::optional<QDateTime> startTime,
                                          std::optional<QString> challengeId);

    // Minutes and seconds, two digits each: 05:00 … 00:00.
    static QString countdownText(int seconds);
    // Seconds left of a challenge sent at `startTime`, 0 … 300.
    static int remainingSeconds(const std::optional<QDateTime> &startTime, const QDateTime &now);

    int remaining() const { return m_remaining; }
    bool isTicking() const;
    AppText *countdown() const { return m_countdown; }
    AppHeaderButton *backButton() const { return m_back; }
    QVariantAnimation *radarAnimation() const { return m_radarAnimation; }
    // The light panel behind the clock.
    QWidget *clockPanel() const { return m_clockPanel; }
    LobbyVersusRow *versusRow() const { return m_versus; }
    // On a landscape tablet window: the clock, radar and texts on the left, the avatars on the right.
    bool isTwoColumn() const { return m_twoColumn; }

    void didChangeAppLifecycleState(AppLifecycleState state) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The pictures this page brought into the shared cache (avatars, backgrounds) go with it.
    AssetPictureScope m_pictures;
    void tick();
    void placeChildren() override;

    Dependencies m_deps;
    GlobalPlayer m_opponent;
    std::optional<QString> m_challengeId;
    int m_remaining;
    bool m_reactedToPause = false;
    AppHeaderButton *m_back;
    AppText *m_countdown;
    WaitingRoomRadar *m_radar;
    QWidget *m_clockPanel;
    LobbyVersusRow *m_versus;
    ScaledBox *m_content;
    bool m_twoColumn = false;
    QVariantAnimation *m_radarAnimation;
    std::unique_ptr<AppTimer> m_timer;
};
