#pragma once

#include "app/core/utils/liveness_guard.h"
#include "app/core/utils/stream.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QList>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>

#include <memory>
#include <optional>

class AppHeader;
class AppHeaderButton;
class AppTimer;
class ProviderContainer;
class PullToRefresh;
class QScrollArea;
class QuizV2CatalogCard;
class QuizV2Controller;
class ScaledBox;
class TimerFactory;
class WallClock;
class WrapBox;
struct QuizV2CatalogItem;

// "Competitions & Quizzes" at "/game/quiz-v2": one card per competition the backend offers the learner, each with
// its one action (start, resume, see the result, the leaderboard, or the countdown until it opens). The list and
// every operation belong to the competitions controller; this screen reads its state and calls it.
class QuizV2CatalogScreen : public ScaledWidget {
    Q_OBJECT
public:
    enum class Body { loading, error, empty, cards };

    explicit QuizV2CatalogScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~QuizV2CatalogScreen() override;

    Body body() const { return m_body; }
    QList<QuizV2CatalogCard *> cards() const;
    AppHeader *header() const { return m_header; }
    AppHeaderButton *refreshButton() const { return m_refresh; }
    QWidget *bodyWidget() const { return m_bodyWidget; }
    PullToRefresh *pullToRefresh() const { return m_pull; }
    // Reloads the catalogue; the error snack bar follows when cards are shown.
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;
    void placeChildren() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ProviderContainer &m_container;
    std::shared_ptr<QuizV2Controller> m_controller;
    std::shared_ptr<TimerFactory> m_timers;
    std::shared_ptr<WallClock> m_clock;
    AppHeader *m_header;
    AppHeaderButton *m_refresh;
    ScaledBox *m_bodyHolder;
    QWidget *m_bodyWidget = nullptr;
    QScrollArea *m_scroll = nullptr;
    PullToRefresh *m_pull = nullptr;
    WrapBox *m_wrap = nullptr;
    Body m_body = Body::loading;
    // A card action the catalogue started (a start, a resume, a result) is running: further presses do nothing.
    bool m_actionRunning = false;
    // The card whose button held the focus before a rebuild took it, and where the focus went then.
    std::optional<QString> m_focusCard;
    QPointer<QWidget> m_focusLanding;
    std::unique_ptr<AppTimer> m_countdown;
    LivenessGuard m_mounted;

    void render();
    void setBody(Body body, QWidget *widget);
    void showCards();
    void layoutGrid();
    void onCountdownTick();
    void showError();
    // Runs `action` unless one runs already; clears the flag when it ends.
    void runCardAction(std::function<QCoro::Task<void>()> action);
    void open(const QuizV2CatalogItem &item);
    void seeResult(const QuizV2CatalogItem &item);
    void openLeaderboard(const QuizV2CatalogItem &item);
    void push(const QString &route);
};
