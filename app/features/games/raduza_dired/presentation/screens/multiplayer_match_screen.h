#pragma once

#include "app/core/config/asset_picture_scope.h"
#include "app/core/utils/subscription.h"
#include "app/features/games/raduza_dired/domain/multiplayer_models/ninja_multiplayer_data.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QList>
#include <QPointer>

#include <memory>
#include <optional>

class ConfirmDialog;
class CountdownLayer;
class DuelConnectionBanner;
class EmoteButton;
class FireEffectLayer;
class FloatingEmojiGestureWidget;
class GameView;
class MatchStartFailedView;
class NinjaBackdrop;
class NinjaMatchHud;
class NinjaMatchResultsView;
class NinjaMultiplayerController;
class NumberNinjaGame;
class ProviderContainer;
class Route;
class TimerFactory;
class TimesUpOverlay;

// A live Raduza Dired duel: starts the duel controller for the match, runs a game on the match seed under the
// duel HUD, emotes and overlays, and shows the start failure or the results when the controller says so.
// The match logic is the controller's; this screen draws its state and forwards taps and back requests. While
// the window is hidden the game's loop pauses, and shown again it plays the hidden time through.
class MultiplayerMatchScreen : public ScaledWidget {
    Q_OBJECT
public:
    enum class View { play, startFailed, results };
    static inline const QStringList kEmotes{QStringLiteral("\U0001F60E"), QStringLiteral("\U0001F525"),
                                            QStringLiteral("\U0001F605")};

    MultiplayerMatchScreen(ProviderContainer &container, std::optional<qint64> seed, QString matchId,
                           std::optional<QString> opponentName, QWidget *parent = nullptr);
    ~MultiplayerMatchScreen() override;

    View view() const { return m_viewKind; }
    bool isGameReady() const;
    NumberNinjaGame *game() const;
    GameView *gameView() const;
    NinjaMatchHud *hud() const;
    DuelConnectionBanner *banner() const { return m_banner; }
    CountdownLayer *countdownLayer() const { return m_countdown; }
    TimesUpOverlay *timesUpOverlay() const { return m_timesUp; }
    QList<EmoteButton *> emoteButtons() const { return m_emoteButtons; }
    FloatingEmojiGestureWidget *playerGesture() const;
    FloatingEmojiGestureWidget *opponentGesture() const;
    MatchStartFailedView *startFailedView() const;
    NinjaMatchResultsView *resultsView() const;
    ConfirmDialog *forfeitDialog() const;
    int effectCount() const;

    // What a back request does during play: asks whether to forfeit.
    void showForfeitDialog();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The pictures this page brought into the shared cache (avatars, backgrounds) go with it.
    AssetPictureScope m_pictures;
    void onStateChanged();
    void render(const NinjaMultiplayerData &state);
    void showPlay(const NinjaMultiplayerData &state);
    void showStartFailed(MatchStartError error);
    void showResults(const NinjaMultiplayerData &state);
    void initializeGame();
    void dropGame();
    void showGestures(const NinjaMultiplayerData &state);
    void closeForfeitDialog();
    // The HUD and the emote panel at the phone or tablet sizes.
    void buildSizedParts();
    QRect playArea() const;
    void setPlayLayoutVisible(bool visible);
    void placeLayers();
    // Resets the controller and leaves: the page below when there is one, else the Raduza Dired hub.
    void leaveToMenu();
    void leave();
    void goToHub();

    ProviderContainer &m_container;
    std::optional<qint64> m_seed;
    QString m_matchId;
    std::optional<QString> m_opponentName;
    std::shared_ptr<TimerFactory> m_timers;
    std::shared_ptr<NinjaMultiplayerController> m_controller;
    bool m_isTablet = false;

    View m_viewKind = View::play;
    NinjaBackdrop *m_backdrop;
    QPointer<NumberNinjaGame> m_game;
    QPointer<GameView> m_gameView;
    FireEffectLayer *m_effects;
    DuelConnectionBanner *m_banner;
    QPointer<NinjaMatchHud> m_hud;
    QList<EmoteButton *> m_emoteButtons;
    QPointer<FloatingEmojiGestureWidget> m_playerGesture;
    QPointer<FloatingEmojiGestureWidget> m_opponentGesture;
    std::optional<QString> m_lastShownPlayerGesture;
    std::optional<QString> m_lastShownOpponentGesture;
    CountdownLayer *m_countdown;
    TimesUpOverlay *m_timesUp;
    QPointer<MatchStartFailedView> m_failedView;
    QPointer<NinjaMatchResultsView> m_resultsView;
    std::optional<NinjaMultiplayerData> m_resultsState;
    QPointer<ConfirmDialog> m_forfeitDialog;
    QPointer<Route> m_route;
    std::optional<NinjaMultiplayerData> m_lastState;
    bool m_started = false;

    // Subscriptions last: cancelled first.
    Subscription m_controllerHold;
    Subscription m_fireEffectSubscription;
};
