#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QList>
#include <QPointer>

// Lays its child out at the full available width and its natural height, then scales it down uniformly
// (never up) to fit, anchored at the top centre. The factor is nested into the scale context, so the
// child stays a real widget that takes clicks where it is drawn.
//
// The child's natural height is not the same at every factor (its rows round their pixels and fonts at
// each scale), so working the factor out again from the height it gave at the last factor can swing
// between two values for ever, each rescale asking for the next layout. The factor therefore settles: at
// one available size and outer scale, a factor that leads back to one tried before ends the search at the
// smallest factor of that round, the one at which the child fits.
class FitToHeight : public ScaledWidget {
    Q_OBJECT
public:
    explicit FitToHeight(QWidget *child = nullptr, QWidget *parent = nullptr);
    void setChild(QWidget *child);
    QWidget *child() const { return m_child; }
    double fitFactor() const;
    // How many times the factor was changed since the child was set (each change rescales the whole child).
    int rescales() const { return m_rescales; }

    QSize sizeHint() const override;

private:
    // A factor tried at the present available size and the factor its child's height led to.
    struct Step {
        double factor;
        double next;
    };
    QPointer<QWidget> m_child;
    bool m_inLayout = false;
    int m_rescales = 0;
    // What the steps were taken for: the available size and the scale around this widget.
    QSize m_stepsSize;
    double m_stepsScale = 0;
    QList<Step> m_steps;
    void placeChildren() override;
    int childHeightAt(int width) const;
    bool sameFactor(double a, double b) const;
    double settledFactor(double current, double next);
    void applyFactor(double factor);
};
