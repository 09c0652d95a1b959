#pragma once

#include "app/shared/widgets/layout/scaled_box.h"

#include <functional>

class AppPressedContainer;
class AppText;
class QGraphicsOpacityEffect;
class QVariantAnimation;

// The full-width green "next" / "submit" button of the quiz screens; dimmed and inert while disabled.
class QuizNextButton : public ScaledBox {
    Q_OBJECT
public:
    static constexpr int opacityChangeMs = 300;
    static constexpr double disabledOpacity = 0.6;

    QuizNextButton(bool lastQuestion, bool tablet, bool enabled, std::function<void()> onPressed,
                   QWidget *parent = nullptr);

    static QString label(bool lastQuestion);

    void setLastQuestion(bool last);
    void setTablet(bool tablet);
    void setButtonEnabled(bool enabled);
    bool isButtonEnabled() const { return m_enabled; }
    QString labelText() const;
    double shownOpacity() const;
    AppPressedContainer *face() const { return m_face; }
    // Presses the button as a pointer would (nothing while disabled).
    void activate();

private:
    bool m_last;
    bool m_tablet;
    bool m_enabled;
    std::function<void()> m_onPressed;
    AppText *m_label;
    AppPressedContainer *m_face;
    QGraphicsOpacityEffect *m_opacity;
    QVariantAnimation *m_anim;
    void applyLook();
};
