#pragma once

#include <QEvent>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// Whether a window's pages come to rest: counts, with an event filter on the application, the layout
// requests, resizes and moves that reach the widgets of one window over a stretch of event-loop turns (never
// over time). A page that animates on purpose may repaint; one that keeps laying itself out is restless.
class RestCheck : public QObject {
public:
    explicit RestCheck(QWidget &window);
    ~RestCheck() override;

    // Runs `settle` (the harness's own: fake timers, fades, loads), then event-loop turns until a few pass without a
    // layout event (at most `maxSettleTurns`), then counts over `stretchTurns` more (a late load gets two more
    // stretches). Empty when a stretch passed without a layout event; else which widgets were laid out, resized or
    // moved in the last, and how often, the busiest first.
    QString restlessness(const std::function<void()> &settle, int stretchTurns = 20, int maxSettleTurns = 60);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_window;
    bool m_counting = false;
    int m_seen = 0;
    // "<class> '<object name>' (in <parent class>): <event>" → how many.
    QHash<QString, int> m_counts;
    static void turn();
};
