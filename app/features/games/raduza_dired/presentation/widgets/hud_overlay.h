/*
 * Declares the solo-run HUD widget. It is built around one NumberNinjaGame, redraws itself
 * whenever that game announces a new session, and its accessors hand out its child widgets.
 */
#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPointer>

class AppIcon;
class AppText;
class NumberNinjaGame;
class QVariantAnimation;

// Time, score, lives, combo and shield of a solo run, following every session the game publishes.
class HudOverlay : public ScaledWidget {
    Q_OBJECT
public:
    explicit HudOverlay(NumberNinjaGame *game, QWidget *parent = nullptr);

    AppText *timeValue() const { return m_time; }
    AppText *scoreValue() const { return m_score; }
    AppText *comboLine() const { return m_combo; }
    AppIcon *shieldIcon() const { return m_shield; }
    QList<AppIcon *> hearts() const { return m_hearts; }
    QVariantAnimation *comboAnimation() const { return m_comboGrow; }

private:
    void refresh();

    QPointer<NumberNinjaGame> m_game;
    AppText *m_time;
    AppText *m_score;
    AppText *m_combo;
    AppIcon *m_shield;
    QList<AppIcon *> m_hearts;
    AppText *m_livesLabel = nullptr;
    QVariantAnimation *m_comboGrow;
    // Starts at -1 so the first combo of 2 or more always differs from it and plays the grow.
    int m_shownCombo = -1;
};
