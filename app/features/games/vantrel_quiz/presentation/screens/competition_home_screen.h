/*
 * Declares the weekly quiz home screen, which holds its dependencies, a one-second countdown
 * timer, and flags for when the status card shows a spinner.
 */
#pragma once

#include "app/core/utils/liveness_guard.h"
#include "app/core/utils/stream.h"
#include "app/features/games/vantrel_quiz/domain/models/quiz_state.h"
#include "app/platform/app_lifecycle.h"
#include "app/shared/widgets/game/game_sliver_header_delegate.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>

class AppTimer;
class CompetitionController;
class INetworkInfo;
class QScrollArea;
class QuizRulesScroll;
class QuizStatusCard;
class ScaledBox;
class TimerFactory;
class VantrelQuizHeaderDelegate;
class WallClock;

// The weekly quiz while no attempt runs: the collapsing header, the rules and the status card with the start
// button. The countdown to the next window ticks every second on the device clock.
class CompetitionHomeScreen : public ScaledWidget, private AppLifecycleObserver {
    Q_OBJECT
public:
    // The controller is shared with the flow screen. navigation and openHistory are passed to the
    // header.
    struct Dependencies {
        std::shared_ptr<CompetitionController> controller;
        std::shared_ptr<INetworkInfo> networkInfo;
        std::shared_ptr<AppLifecycle> lifecycle;
        std::shared_ptr<TimerFactory> timers;
        std::shared_ptr<WallClock> wallClock;
        GameSliverHeaderDelegate::Navigation navigation;
        std::function<void()> openHistory;
    };
    // The countdown timer's period, which also sets the countdown's resolution.
    static constexpr std::chrono::milliseconds kTick{1000};

    explicit CompetitionHomeScreen(Dependencies deps, QWidget *parent = nullptr);
    ~CompetitionHomeScreen() override;

    // Redraws the card for the controller's state now.
    void refresh();
    QuizStatusCard *statusCard() const { return m_card; }
    VantrelQuizHeaderDelegate *header() const { return m_header; }
    QScrollArea *scrollArea() const { return m_scroll; }
    // The last computed countdown. It is 0 before the first locked tick and once the opening time
    // has passed.
    std::chrono::milliseconds remaining() const { return m_remaining; }
    bool isRefreshing() const { return m_refreshing; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void placeChildren() override;

private:
    void didChangeAppLifecycleState(AppLifecycleState state) override;
    void onTick();
    void start();
    void placeHeader();

    Dependencies m_deps;
    std::unique_ptr<AppTimer> m_tick;
    std::chrono::milliseconds m_remaining{0};
    // True until the controller is initialised, and again while a tick-started access check runs.
    // The card shows a spinner while it is true.
    bool m_initialising = true;
    // Set while the access check started by the countdown runs, so the timer starts only one at a
    // time.
    bool m_refreshing = false;
    QScrollArea *m_scroll;
    ScaledBox *m_column;
    QuizRulesScroll *m_rules;
    QuizStatusCard *m_card;
    // Null until the constructor creates it, which placeHeader relies on.
    VantrelQuizHeaderDelegate *m_header = nullptr;
    // Gives out tokens that async callbacks check before touching this screen.
    LivenessGuard m_mounted;
    // Holds the connectivity listening handle for the screen's life.
    Subscription m_connectivity;
};
