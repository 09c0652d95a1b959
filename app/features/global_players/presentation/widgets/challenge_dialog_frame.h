#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

class DesignBox;

// The look the challenge dialogs share: the page under them dimmed to 60 % black and a white card in the
// middle, at most `maxWidth` design units wide, holding a column of content.
class ChallengeDialogFrame : public ScaledWidget {
    Q_OBJECT
public:
    ChallengeDialogFrame(double maxWidth, const QString &barrierLabel, QWidget *parent = nullptr);
    DesignBox *column() const { return m_column; }
    QRect cardRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    double m_maxWidth;
    QWidget *m_card;
    DesignBox *m_column;
    void placeChildren() override;
};
