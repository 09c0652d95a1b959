#pragma once

#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/typography/app_icons.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

// The card both puzzle dialogs share: a title in the rounded display face (with an optional symbol before
// it), the content, and one full-width pressable button with a symbol and a label.
class ZunoDialogCard : public ScaledBox {
    Q_OBJECT
public:
    ZunoDialogCard(std::optional<IconGlyph> titleIcon, const QString &title, QColor titleColor);

    void addContent(QWidget *content);
    // Adds the button; `onTap` runs when it is pressed.
    AppPressedContainer *setButton(const IconGlyph &icon, const QString &label, QColor color, std::function<void()> onTap);
    AppPressedContainer *button() const { return m_button; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // Taps on the card are its own, never the barrier's.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    AppPressedContainer *m_button = nullptr;
};
