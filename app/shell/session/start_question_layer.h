#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPointer>

class ModalContainer;

// A question at a start, over the splash's look: the splash's page with its logo and name at rest, and the
// question's card under them, so whoever sits at the computer sees which program asks. A tap beside the card goes
// on to the barrier beneath, as a tap outside a dialog.
class StartQuestionLayer : public ScaledWidget {
    Q_OBJECT
public:
    explicit StartQuestionLayer(ModalContainer *card, QWidget *parent = nullptr);

    ModalContainer *card() const { return m_card; }
    // Where the logo and the name are drawn (pixels); empty when the card leaves no room for them.
    QRectF markRect() const { return m_mark; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void placeChildren() override;

    QPointer<ModalContainer> m_card;
    QRectF m_mark;
};
