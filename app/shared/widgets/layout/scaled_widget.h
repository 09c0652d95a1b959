#pragma once

#include <QWidget>

class AppTheme;

// Base of the kit's widgets: sizes in design units converted with the scale found up the parent chain,
// and a hook that runs whenever that scale changes (fonts, margins and spacings follow).
class ScaledWidget : public QWidget {
    Q_OBJECT
public:
    explicit ScaledWidget(QWidget *parent = nullptr);

    double scale() const;
    int px(double design) const;
    double pxf(double design) const;
    const AppTheme &theme() const;
    // The "a : b" pairs: the tablet value when the window is of the tablet class, else the other.
    double pick(double tablet, double phone) const;
    bool isTablet() const;

protected:
    // Runs when the scale or the window's width class changed.
    // Default: re-applies the design margins and spacings of the layout, and asks for a new layout pass.
    virtual void scaleChanged();
    // Where a widget that places its children by hand does so. Runs on every resize; a widget calls it again
    // when what it places changes (a new scale, a new text). Default: nothing.
    virtual void placeChildren() {}
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    double m_lastScale = -1;
    int m_lastWidthClass = -1;
    void checkScale();
};
