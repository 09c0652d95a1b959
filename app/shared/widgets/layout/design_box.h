#pragma once

#include <QBoxLayout>
#include <QList>
#include <QMarginsF>

class QSpacerItem;

// A box layout whose margins, spacing and fixed spaces are design units; `rescale` turns them into pixels.
// Kit containers (ScaledWidget) call it when their scale changes.
class DesignBox : public QBoxLayout {
    Q_OBJECT
public:
    explicit DesignBox(Direction dir, QWidget *parent = nullptr);

    void setDesignMargins(double left, double top, double right, double bottom);
    void setDesignMargins(double all) { setDesignMargins(all, all, all, all); }
    void setDesignSpacing(double spacing);
    // A fixed space along the box's direction.
    void addDesignSpacing(double size);
    // Gives every fixed space added with addDesignSpacing a new size (design units), kept across rescales.
    void setAllDesignSpacings(double size);
    void rescale(double scale);
    double currentScale() const { return m_scale; }

    // An item taken out (removeItem and removeWidget come here too) is no longer the box's to resize: whoever took
    // it may delete it.
    QLayoutItem *takeAt(int index) override;

private:
    QMarginsF m_margins;
    double m_spacing = 0;
    double m_scale = 1;
    QList<QPair<QSpacerItem *, double>> m_spaces;
};
