#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPointer>

#include <functional>

class PressableWidget;

// The white card around modal content: 85 % of the window width, at most 460 units, with a transparent
// 20-unit margin (taps there fall through to the barrier), 24 units of inner space and an optional close
// button 16 units from the top right.
class ModalContainer : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr double maxCardWidth = 460;
    static constexpr double margin = 20;
    static constexpr double padding = 24;

    ModalContainer(QWidget *child, bool showCloseButton, std::function<void()> onClose = nullptr, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    void setContentWidget(QWidget *child);
    PressableWidget *closeButton() const { return m_close; }
    // Card width in design units for the present window.
    double cardWidth() const;
    QRect cardRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointer<QWidget> m_child;
    PressableWidget *m_close = nullptr;
    void placeChildren() override;
    int contentHeight(int cardPx) const;
};
