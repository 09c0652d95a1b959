#pragma once

#include "app/shared/widgets/buttons/pressable_widget.h"
#include "app/shared/widgets/forms/form_control_themes.h"

#include <QPixmap>

// "Continue with …": a white pill with the provider's icon and a label. While loading it is drawn at half
// opacity and ignores taps and keys.
class SocialAuthButton : public PressableWidget {
    Q_OBJECT
public:
    // `image` is an asset path such as "assets/icons/google.png".
    SocialAuthButton(const QString &label, const QString &image, std::function<void()> onTap, bool isLoading = false,
                     QWidget *parent = nullptr, SocialAuthButtonTheme look = SocialAuthButtonTheme());

    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }
    QString label() const { return m_label; }
    double drawnOpacity() const { return m_loading ? m_look.loadingOpacity : 1.0; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    QPixmap m_image;
    std::function<void()> m_action;
    bool m_loading;
    SocialAuthButtonTheme m_look;
    QFont labelFont() const;
};
