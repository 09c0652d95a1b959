#pragma once

#include "app/features/games/maths_challenge/domain/models/session_stats.h"
#include "app/shared/widgets/animations/clock_animation.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QList>

#include <functional>

class AppPressedContainer;
class AppText;
class QGraphicsOpacityEffect;
class QScrollArea;

// The summary at the end of a solo run: trophy, title, the XP total, accuracy, best streak and right answers,
// and the Go Home and Replay tiles. Its parts come in one after another on the injected clock.
class ResultsScreen : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds entryTime{1700};

    ResultsScreen(SessionStats stats, std::function<void()> onReplay, std::function<void()> onGoHome, MotionClock motion,
                  QWidget *parent = nullptr);

    const SessionStats &stats() const { return m_stats; }
    AppPressedContainer *goHomeButton() const { return m_goHome; }
    AppPressedContainer *replayButton() const { return m_replay; }
    QString xpText() const;
    QString accuracyText() const;
    QString bestStreakText() const;
    QString correctText() const;
    ClockAnimation *animation() const { return m_entry; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void scaleChanged() override;

private:
    struct Item {
        QWidget *widget;
        int delayMs;
        int durationMs;
        double slideShare; // of the item's own height, from below; 0 for none
        QGraphicsOpacityEffect *fade; // none: no fade
    };
    SessionStats m_stats;
    ClockAnimation *m_entry;
    QScrollArea *m_scroll;
    QWidget *m_column;
    QList<Item> m_items;
    QWidget *m_trophy;
    QWidget *m_title;
    QWidget *m_card;
    QWidget *m_buttons;
    AppPressedContainer *m_goHome;
    AppPressedContainer *m_replay;
    void placeChildren() override;
    QWidget *buildCard(QWidget *xp);
    QWidget *buildButtons(std::function<void()> onReplay, std::function<void()> onGoHome);
};
