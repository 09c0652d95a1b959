#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

class AppTimer;
class TimerFactory;

// Decides when the home shell may first be seen: once what its tab shows is in (the users row, the XP, the
// streak row, a pupil's competitions) and a turn of the event loop then passes with no layout, resize or move
// inside the shell, so its first frame is the one it keeps. A store or back end that does not answer keeps it
// back `limit` at most; then it shows as it is and fills in.
class HomeReveal : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds limit{1500};

    HomeReveal(QWidget *page, std::shared_ptr<TimerFactory> timers, std::function<bool()> contentKnown,
               std::function<void()> reveal);
    ~HomeReveal() override;

    bool isHeld() const { return m_held; }
    // What the page knows may have changed: looks again.
    void contentChanged();
    // Shows the page now (a page nothing is held over has nothing to wait for).
    void release();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_page;
    std::unique_ptr<AppTimer> m_limit;
    std::function<bool()> m_contentKnown;
    std::function<void()> m_reveal;
    bool m_held = true;
    bool m_checkPosted = false;
    int m_layoutEvents = 0;
    int m_turns = 0;

    void postCheck();
    void check();
};
