#pragma once

#include "app/features/games/raduza_dired/domain/multiplayer_models/ninja_multiplayer_data.h"
#include "app/shared/widgets/layout/scaled_widget.h"

class AnimatedScoreText;
class AppIcon;
class AppText;

// The bar over a running duel: the learner's hearts, score and combo on the left, the match clock in the
// middle, the opponent's on the right. Shows nothing until both tallies exist.
class NinjaMatchHud : public ScaledWidget {
    Q_OBJECT
public:
    explicit NinjaMatchHud(bool isTablet, QWidget *parent = nullptr);

    void setData(const NinjaMultiplayerData &state);

    bool isShowingTallies() const;
    AppText *clockText() const { return m_clock; }
    AppText *opponentName() const { return m_opponentName; }
    AnimatedScoreText *myScore() const { return m_myScore; }
    AnimatedScoreText *theirScore() const { return m_theirScore; }
    AppText *myCombo() const { return m_myCombo; }
    AppText *theirCombo() const { return m_theirCombo; }
    // Filled hearts of each side.
    int myFilledHearts() const;
    int theirFilledHearts() const;

private:
    struct Side;
    QWidget *m_content;
    AppText *m_clock;
    AppText *m_opponentName;
    AnimatedScoreText *m_myScore;
    AnimatedScoreText *m_theirScore;
    AppText *m_myCombo;
    AppText *m_theirCombo;
    QList<AppIcon *> m_myHearts;
    QList<AppIcon *> m_theirHearts;
};
