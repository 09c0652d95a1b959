#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPointer>

// Lays its child out at the full available width and its natural height, then scales it down uniformly
// (never up) to fit, anchored at the top centre. The factor is nested into the scale context, so the
// child stays a real widget that takes clicks where it is drawn.
class FitToHeight : public ScaledWidget {
    Q_OBJECT
public:
    explicit FitToHeight(QWidget *child = nullptr, QWidget *parent = nullptr);
    void setChild(QWidget *child);
    QWidget *child() const { return m_child; }
    double fitFactor() const;

    QSize sizeHint() const override;

protected:
    void scaleChanged() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_child;
    bool m_inLayout = false;
    void placeChildren() override;
    int childHeightAt(int width) const;
};
