#pragma once

#include "app/core/utils/subscription.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QImage>
#include <QMetaObject>
#include <QVariantAnimation>

#include <chrono>
#include <memory>

struct AppTheme;
class ProviderContainer;
class QPainter;
class SessionLifecycleService;

// The first page: the logo drops in and the two words of the name slide in on one 2500 ms animation; when it
// completes the splash marks the animation done and sends the learner on by the session state (waiting for
// a session that is still being restored).
class SplashScreen : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds animationLength{2500};
    static constexpr std::chrono::milliseconds startDelay{300};
    static constexpr std::chrono::milliseconds preloadDelay{1500};
    static constexpr double logoHeight = 160;

    explicit SplashScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~SplashScreen() override;

    QVariantAnimation *animation() const { return m_animation; }
    bool isWaiting() const { return m_waiting; }

    // Where the logo and the words are drawn at the animation's present time (pixels), and their opacity.
    struct Frame {
        QRectF logo;
        double logoOpacity;
        QRectF firstWord;
        QRectF secondWord;
        double wordsOpacity;
    };
    Frame frame() const;

    // The logo over the name as they rest once the animation is over, centred in `box` (the logo takes what the
    // name leaves, at most its own height); `unit` is one design unit in pixels. For what shows over this page.
    static void paintMarkAtRest(QPainter &p, const QRectF &box, const AppTheme &theme, double unit);
    static constexpr double nameLineHeight = 28 * 1.1;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    ProviderContainer &m_container;
    QVariantAnimation *m_animation;
    QImage m_logo;
    bool m_waiting = false;
    bool m_scheduled = false;
    std::shared_ptr<SessionLifecycleService> m_session;
    QMetaObject::Connection m_sessionConnection;

    void afterFirstFrame();
    void animationCompleted();
    void navigateBySession();
    QFont wordFont() const;
};
