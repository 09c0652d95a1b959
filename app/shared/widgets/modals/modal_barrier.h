#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPointer>

// A layer over its whole host holding one piece of content: it takes every pointer event, and a tap on the
// layer itself or Escape counts as a tap on the barrier. The content is placed again whenever the layer
// resizes (placeChildren), rescales or the content asks for a new layout.
class ModalBarrier : public ScaledWidget {
    Q_OBJECT
protected:
    ModalBarrier(QWidget *content, QWidget *parent);

    QWidget *barrierContent() const { return m_content; }
    // The content at its own size (as wide as it asks, as high as that width needs), never larger than the layer,
    // centred across; down the layer centred, or at its bottom.
    QRect contentRectAtRest(bool atBottom) const;

    void placeChildren() override = 0;
    virtual void barrierTapped() = 0;
    // Whether a press at `pos` may become a barrier tap.
    virtual bool isBarrierPress(QPointF) const { return true; }
    // Keys other than Escape go on to the widget behind unless the layer keeps them.
    void setKeepsKeys(bool keeps) { m_keepsKeys = keeps; }

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPointer<QWidget> m_content;
    bool m_barrierPressed = false;
    bool m_keepsKeys = false;
};
