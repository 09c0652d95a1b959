#pragma once

#include "app/shared/widgets/buttons/pressable_widget.h"

class AppText;
class TextLinkButton;

// A prompt followed by a link-styled text button, centred; the two wrap onto two lines when they do not fit.
// The footer form (the auth pages' "Already have an account? Sign In") is smaller and stays on one line: a
// medium prompt and the kit's TextLinkButton, which the page keeps to switch its action.
class PromptLinkRow : public ScaledWidget {
    Q_OBJECT
public:
    PromptLinkRow(const QString &prompt, const QString &linkText, std::function<void()> onTap, QWidget *parent = nullptr);
    PromptLinkRow(const QString &prompt, TextLinkButton *link, QWidget *parent = nullptr);

    PressableWidget *link() const { return m_link; }
    AppText *linkLabel() const { return m_linkLabel; }
    AppText *promptLabel() const { return m_prompt; }
    QColor linkColor() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return m_footer ? ScaledWidget::hasHeightForWidth() : true; }
    int heightForWidth(int width) const override;

protected:
    void scaleChanged() override;

private:
    AppText *m_prompt;
    PressableWidget *m_link;
    AppText *m_linkLabel;
    bool m_footer = false;
    void applyStyle();
    void placeChildren() override;
    QSize linkSize() const;
};
