/*
 * Declares AppButton, a PressableWidget with a text label and three looks chosen by
 * AppButtonVariant; primary is shorthand for the filled variant. Whether it is disabled is derived
 * from the tap action rather than stored.
 */
#pragma once

#include "app/core/theme/app_theme.h"
#include "app/shared/widgets/buttons/pressable_widget.h"

class AppText;

// filled draws a solid background, outlined a stroked border on a transparent ground, and text
// only the label.
enum class AppButtonVariant { filled, outlined, text };

// A full-width button 50 units high with a centred white label; disabled without an action.
class AppButton : public PressableWidget {
    Q_OBJECT
public:
    AppButton(const QString &label, std::function<void()> onPressed, AppButtonVariant variant = AppButtonVariant::filled,
              QWidget *parent = nullptr);
    static AppButton *primary(const QString &label, std::function<void()> onPressed, QWidget *parent = nullptr);

    AppButtonVariant variant() const { return m_variant; }
    // No stored flag: giving or removing the action enables or disables the button.
    bool isDisabled() const { return !hasOnTap(); }
    QString label() const;
    QColor backgroundColor() const;
    QColor foregroundColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AppButtonVariant m_variant;
    AppText *m_label;
    const AppComponentThemes::KitButton &look() const;
    void placeChildren() override;
};
