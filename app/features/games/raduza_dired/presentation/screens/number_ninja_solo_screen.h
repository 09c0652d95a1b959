#pragma once

#include "app/core/utils/subscription.h"
#include "app/features/games/raduza_dired/domain/models/game_difficulty.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QList>
#include <QPointer>

#include <memory>

class AppTimer;
class CountdownLayer;
class FireEffectLayer;
class NinjaBackdrop;
class GameView;
class NumberNinjaController;
class NumberNinjaGame;
class ProviderContainer;
class Route;
class TimerFactory;

// Solo Raduza Dired: one game for every run of the screen, a countdown before each run, explosions where
// blocks burst, the end overlay, replay, and a forfeit question on a back request (which records nothing).
class NumberNinjaSoloScreen : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr double kMaxCanvasWidth = 700;

    NumberNinjaSoloScreen(ProviderContainer &container, GameDifficulty difficulty, QWidget *parent = nullptr);
    ~NumberNinjaSoloScreen() override;

    GameDifficulty difficulty() const { return m_difficulty; }
    NumberNinjaGame *game() const { return m_game; }
    GameView *gameView() const { return m_view; }
    CountdownLayer *countdownLayer() const { return m_countdown; }
    bool isCountdownShowing() const { return m_countdownShowing; }
    int countdownValue() const { return m_countdownValue; }
    bool isCountdownRunning() const;
    // The end overlay shown now, or null.
    QWidget *endOverlay() const { return m_endOverlay; }
    int effectCount() const;

    void onReplay();
    // What a back request does: asks whether to forfeit instead of leaving.
    void showForfeitDialog();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void startUp();
    void startCountdown();
    void countdownTick();
    void onSessionChanged();
    void onFireEffect(QPointF point);
    void onGameOver(std::optional<int> finalScore, std::optional<int> maxCombo);
    void placeLayers();
    void leave();
    void didPopNext();

    ProviderContainer &m_container;
    GameDifficulty m_difficulty;
    std::shared_ptr<TimerFactory> m_timers;
    std::shared_ptr<NumberNinjaController> m_controller;
    NinjaBackdrop *m_backdrop;
    NumberNinjaGame *m_game;
    GameView *m_view;
    FireEffectLayer *m_effectsLayer;
    CountdownLayer *m_countdown;
    QPointer<QWidget> m_endOverlay;
    QPointer<Route> m_route;
    std::unique_ptr<AppTimer> m_countdownTimer;
    int m_countdownValue = 3;
    bool m_countdownShowing = true;
    bool m_started = false;

    // Subscriptions last: cancelled first.
    Subscription m_controllerHold;
    Subscription m_levelSubscription;
    Subscription m_gameOverSubscription;
    Subscription m_fireSubscription;
};
