#pragma once

#include "app/core/utils/liveness_guard.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class AppPressedContainer;
class AppTimer;
class NetworkImageLoader;
class ProviderContainer;
class QScrollArea;
class QuizTopBar;
class QuizV2Controller;
class QuizV2QuestionView;
class QuizV2TimeUpBanner;
class ScaledBox;
class TimerFactory;
class WallClock;

// A competition attempt at "/game/quiz-v2/play": one question at a time, free movement between them, the
// countdown to the attempt's deadline, a confirmation before submitting, and the submit on its own once the
// time is up. Every answer lives in the competitions controller; a back request asks to submit instead of
// leaving, and the results replace this page.
class QuizV2PlayScreen : public ScaledWidget {
    Q_OBJECT
public:
    explicit QuizV2PlayScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~QuizV2PlayScreen() override;

    // Whole seconds left until the deadline, never below 0.
    int remainingSeconds() const { return m_remaining; }
    // A finish started by the time running out (or by Retry) is under way.
    bool isFinishing() const { return m_finishing; }
    // That finish ended without a result; the banner offers Retry.
    bool finishFailed() const { return m_finishFailed; }
    bool isTicking() const;
    bool showsNoAttempt() const;

    QuizTopBar *topBar() const { return m_topBar; }
    // Null while the time has not run out.
    QuizV2TimeUpBanner *banner() const { return m_banner; }
    QuizV2QuestionView *questionView() const { return m_question; }
    AppPressedContainer *returnButton() const { return m_return; }

    // What the last question's button and every back request run: the confirmation, or a retry of a failed
    // time-up finish.
    void requestSubmit();

protected:
    void paintEvent(QPaintEvent *event) override;
    void placeChildren() override;
    void showEvent(QShowEvent *event) override;

private:
    ProviderContainer &m_container;
    std::shared_ptr<QuizV2Controller> m_controller;
    std::shared_ptr<TimerFactory> m_timers;
    std::shared_ptr<WallClock> m_clock;
    std::shared_ptr<NetworkImageLoader> m_pictures;
    QWidget *m_play = nullptr;
    QWidget *m_column = nullptr;
    ScaledBox *m_barHolder = nullptr;
    QuizTopBar *m_topBar = nullptr;
    ScaledBox *m_bannerHolder = nullptr;
    QuizV2TimeUpBanner *m_banner = nullptr;
    QScrollArea *m_scroll = nullptr;
    ScaledBox *m_questionHolder = nullptr;
    QuizV2QuestionView *m_question = nullptr;
    QWidget *m_noAttempt = nullptr;
    AppPressedContainer *m_return = nullptr;
    std::unique_ptr<AppTimer> m_tick;
    QPointer<QWidget> m_dialog;
    int m_remaining = 0;
    bool m_finishing = false;
    bool m_finishFailed = false;
    bool m_sawTimeUp = false;
    bool m_hooked = false;
    bool m_leaving = false;
    // The attempt this page has shown: once it has a result the results page follows, so the page stays as it is.
    std::optional<qint64> m_playedAttempt;
    LivenessGuard m_mounted;

    void render();
    void renderBanner();
    void arrange();
    void tick();
    void stopTick();
    void onTimeExpired();
    void submit();
    // Finishes the attempt: the results on success, else `onFailure` with the screen still here.
    void finish(std::function<void(QuizV2PlayScreen &)> onFailure);
    void onFinishFailedAfterTimeUp();
    // Leaves once: stops the clock and closes a dialog; false when the page is already leaving.
    bool startLeaving();
    void showResults();
    void leaveToCatalog();
    void closeDialog();
    QWidget *buildNoAttemptPage();
};
