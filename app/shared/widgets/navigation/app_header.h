#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPointer>

#include <functional>

class AppHeaderButton;
class AppText;

// The title header of inner screens: a back button, the title (with an optional subtitle view under it) and
// an optional trailing view, in cells of 1 : 2 : 1 so the title stays centred. Back pops the current route;
// with nothing to pop it does nothing.
class AppHeader : public ScaledWidget {
    Q_OBJECT
public:
    AppHeader(const QString &title, QWidget *subtitle = nullptr, QWidget *trailing = nullptr, QWidget *parent = nullptr);

    // Replaces what the back button does (default: pop the current route when there is one).
    void setOnBack(std::function<void()> onBack);
    void back();
    AppHeaderButton *backButton() const { return m_back; }
    AppText *titleView() const { return m_title; }
    QWidget *trailing() const { return m_trailing; }
    // The content row (pixels): the three cells lie in it side by side.
    QRect contentRow() const;

    QSize sizeHint() const override;

protected:
    void scaleChanged() override;

private:
    AppHeaderButton *m_back;
    AppText *m_title;
    QPointer<QWidget> m_subtitle, m_trailing;
    std::function<void()> m_onBack;
    QMargins outerPadding() const;
    int middleHeight(int width) const;
    void placeChildren() override;
};
