#pragma once

#include "app/shared/widgets/buttons/pressable_widget.h"

class AppText;

// A prompt followed by a link-styled text button, centred; the two wrap onto two lines when they do not fit.
class PromptLinkRow : public ScaledWidget {
    Q_OBJECT
public:
    PromptLinkRow(const QString &prompt, const QString &linkText, std::function<void()> onTap, QWidget *parent = nullptr);

    PressableWidget *link() const { return m_link; }
    AppText *linkLabel() const { return m_linkLabel; }
    AppText *promptLabel() const { return m_prompt; }
    QColor linkColor() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scaleChanged() override;

private:
    AppText *m_prompt;
    PressableWidget *m_link;
    AppText *m_linkLabel;
    void applyStyle();
    void relayout();
    QSize linkSize() const;
};
