#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPixmap>

#include <functional>
#include <memory>

class AppButton;
class AppText;
class PreferencesStore;
class QGraphicsOpacityEffect;
class QVariantAnimation;

// The first-run welcome: the picture, the title, one sentence and "Get Started", which remembers that the
// welcome was seen and opens the login. A back request opens the exit question instead of leaving.
class OnboardingScreen : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr int entranceMs = 1400;

    OnboardingScreen(std::shared_ptr<PreferencesStore> preferences, std::function<void()> goToLogin,
                     QWidget *parent = nullptr);

    // The whole entrance (picture, title, text, button); runs once from the first show.
    QVariantAnimation *animation() const { return m_anim; }
    AppButton *startButton() const { return m_button; }
    AppText *textView() const { return m_text; }
    bool isPortrait() const;
    // The rectangle of the picture and of the content column (pixels).
    QRect pictureRect() const;
    QRect contentRect() const;
    // Progress of one element in [0, 1] at `ms` into the entrance.
    static double progressAt(int ms, int delayMs, int durationMs);
    void getStarted();
    // The back request: answers "no" and asks whether to close the application.
    bool onBackRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void scaleChanged() override;

private:
    std::shared_ptr<PreferencesStore> m_preferences;
    std::function<void()> m_goToLogin;
    QPixmap m_picture;
    AppText *m_text;
    AppButton *m_button;
    QGraphicsOpacityEffect *m_textFade;
    QGraphicsOpacityEffect *m_buttonFade;
    QVariantAnimation *m_anim;
    bool m_started = false;
    void placeChildren() override;
    bool isWide() const;
    double titleSize() const;
    QRectF titleRect() const;
};
