#pragma once

#include "app/shared/widgets/buttons/pressable_widget.h"

#include <optional>

class AppIcon;
class AppText;

// A text button in the primary colour ("Sign In", "Privacy policy", "Change school"), optionally with an
// icon in front and an outline around it; grey and inert without an action.
class TextLinkButton : public PressableWidget {
    Q_OBJECT
public:
    TextLinkButton(const QString &label, std::function<void()> onTap, QWidget *parent = nullptr);
    void setIcon(const QString &iconName);
    void setOutlined(bool outlined);
    void setAction(std::function<void()> onTap);
    QString label() const;
    AppText *labelView() const { return m_label; }
    QColor textColor() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AppText *m_label;
    AppIcon *m_icon = nullptr;
    bool m_outlined = false;
    void placeChildren() override;
};
