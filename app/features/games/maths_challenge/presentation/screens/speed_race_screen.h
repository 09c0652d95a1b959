#pragma once

#include "app/core/config/asset_picture_scope.h"
#include "app/core/utils/subscription.h"
#include "app/features/games/maths_challenge/domain/models/race_game_data.h"
#include "app/shared/widgets/animations/clock_animation.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPointer>

#include <memory>
#include <optional>

class CountdownLayer;
class FloatingEmojiGestureWidget;
class HintSystemCard;
class MatchStartFailedView;
class MathsAnswerGrid;
class MathsQuestionDisplay;
class ProviderContainer;
class QScrollArea;
class RaceConnectionStrip;
class RaceGameController;
class RaceTrackWidget;
class Route;
class SpeedRaceActionButtons;
class SpeedRaceAppBar;
class SpeedRaceBreatherOverlay;
class SpeedRaceRaceBody;
class SpeedRaceResultsScreen;

// One live speed race: starts the race after its first frame and shows its state: the start failure, the
// results, or the race page (connection strips, top bar, track, question and answers with Hint and Wave)
// with the hint card, the wave bubbles, the breather and the countdown over it. Back asks whether to forfeit
// during the countdown, play and the breather; a connection lost before the start leaves with a message.
class SpeedRaceScreen : public ScaledWidget {
    Q_OBJECT
public:
    static inline const QString hubRoute = QStringLiteral("/game/maths-challenge");
    static inline const QString forfeitTitle = QStringLiteral("Forfeit Race?");
    static inline const QString forfeitMessage =
        QStringLiteral("Leaving mid-race counts as an automatic loss. Your opponent wins this match.");

    SpeedRaceScreen(ProviderContainer &container, std::optional<qint64> seed, QString matchId,
                    std::optional<QString> opponentName, QWidget *parent = nullptr);
    ~SpeedRaceScreen() override;

    std::optional<qint64> seed() const { return m_seed; }
    QString matchId() const { return m_matchId; }
    std::optional<QString> opponentName() const { return m_opponentName; }
    const RaceGameData &shownState() const { return m_shown; }
    // Whether a back request now opens the forfeit question.
    bool asksBeforeLeaving() const;

    QWidget *racePage() const { return m_page; }
    RaceConnectionStrip *ownStrip() const { return m_ownStrip; }
    RaceConnectionStrip *opponentStrip() const { return m_opponentStrip; }
    SpeedRaceAppBar *appBar() const { return m_appBar; }
    RaceTrackWidget *track() const { return m_track; }
    MathsQuestionDisplay *questionDisplay() const;
    MathsAnswerGrid *answerGrid() const { return m_grid; }
    SpeedRaceActionButtons *actionButtons() const { return m_buttons; }
    HintSystemCard *hintCard() const;
    FloatingEmojiGestureWidget *playerWave() const;
    FloatingEmojiGestureWidget *opponentWave() const;
    SpeedRaceBreatherOverlay *breather() const { return m_breather; }
    CountdownLayer *countdown() const { return m_countdown; }
    MatchStartFailedView *startFailure() const;
    SpeedRaceResultsScreen *results() const;
    // Whether the question sits beside the answers (a tablet-wide window in landscape).
    bool isWide() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void scaleChanged() override;

private:
    // The pictures this page brought into the shared cache (avatars, backgrounds) go with it.
    AssetPictureScope m_pictures;
    ProviderContainer &m_container;
    std::optional<qint64> m_seed;
    QString m_matchId;
    std::optional<QString> m_opponentName;
    std::shared_ptr<RaceGameController> m_controller;
    MotionClock m_motion;
    RaceGameData m_shown;
    std::optional<QString> m_userId;
    QPointer<Route> m_route;

    QWidget *m_page;
    QScrollArea *m_scroll;
    QWidget *m_column;
    RaceConnectionStrip *m_ownStrip;
    RaceConnectionStrip *m_opponentStrip;
    SpeedRaceAppBar *m_appBar;
    RaceTrackWidget *m_track;
    SpeedRaceRaceBody *m_body;
    MathsAnswerGrid *m_grid;
    SpeedRaceActionButtons *m_buttons;
    QPointer<HintSystemCard> m_hint;
    std::optional<QString> m_hintProblemId;
    QPointer<FloatingEmojiGestureWidget> m_playerWave;
    QPointer<FloatingEmojiGestureWidget> m_opponentWave;
    SpeedRaceBreatherOverlay *m_breather;
    CountdownLayer *m_countdown;
    QPointer<MatchStartFailedView> m_failure;
    QPointer<SpeedRaceResultsScreen> m_results;
    // The state the shown summary was made for.
    RaceGameData m_resultsFor;

    void render(const RaceGameData &state);
    void renderRace(const RaceGameData &state);
    void renderWaves(const RaceGameData &state);
    void showForfeitDialog();
    void resetAndLeave();
    void leave();
    void goToHub();
    void attachToRoute();
    void placeChildren() override;
    void placeColumn();

    // Declared last: cancelled before the members their callbacks use.
    Subscription m_keepAlive;
    Subscription m_userIdSubscription;
};
