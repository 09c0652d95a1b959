#pragma once

#include "app/features/games/raduza_dired/presentation/widgets/confetti_field.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

class AppPressedContainer;
class AppTimer;
class NumberNinjaGame;
class QGraphicsOpacityEffect;
class QVariantAnimation;
class TimerFactory;

// The end of a run that lasted its 60 seconds: confetti for 4 s, and a dark card whose trophy, title, text,
// score box and two buttons enter one after the other.
class TrophyCompletionOverlay : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr int kConfettiMs = 4000;
    static constexpr int kEntranceMs = 2300;

    TrophyCompletionOverlay(NumberNinjaGame *game, std::function<void()> onReplay, std::function<void()> onLeave,
                            std::shared_ptr<TimerFactory> timers, QWidget *parent = nullptr);
    ~TrophyCompletionOverlay() override;

    AppPressedContainer *playAgainButton() const { return m_playAgain; }
    AppPressedContainer *lobbyButton() const { return m_lobby; }
    // Milliseconds since the overlay appeared; tests set it to see every entrance done.
    QVariantAnimation *entrance() const { return m_entrance; }
    const ConfettiField &confetti() const { return m_confetti; }
    bool isConfettiEmitting() const { return m_emitting; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void placeChildren() override;

private:
    void applyEntrance(double ms);
    void confettiFrame();

    QWidget *m_card;
    QWidget *m_confettiCanvas = nullptr;
    class TrophyBadge *m_trophy;
    class ScoreBox *m_scoreBox;
    QList<std::pair<QGraphicsOpacityEffect *, double>> m_fades; // effect, start time
    AppPressedContainer *m_playAgain;
    AppPressedContainer *m_lobby;
    QVariantAnimation *m_entrance;
    ConfettiField m_confetti;
    std::unique_ptr<AppTimer> m_confettiTicker;
    bool m_emitting = true;
};
