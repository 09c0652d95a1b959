#pragma once

#include "app/shared/widgets/modals/modal_barrier.h"

#include <functional>

// The view of a dialog route: a barrier over the whole navigator with the content on it (centred at its own
// size over a dimmed barrier, or filling a transparent one).
class DialogRouteView : public ModalBarrier {
    Q_OBJECT
public:
    DialogRouteView(QWidget *content, QWidget *parent = nullptr);
    void setOnBarrierTap(std::function<void()> onTap) { m_onBarrierTap = std::move(onTap); }
    QWidget *content() const { return barrierContent(); }
    void focusFirst();
    // A transparent barrier draws nothing and gives the content the whole view: for content that draws its
    // own card and dimming.
    void setTransparentBarrier(bool transparent);
    bool hasTransparentBarrier() const { return m_transparent; }
    QColor barrierColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void placeChildren() override;
    void barrierTapped() override;

private:
    std::function<void()> m_onBarrierTap;
    bool m_transparent = false;
};
