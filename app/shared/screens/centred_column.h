#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QList>
#include <QPointer>

// A column of items centred in its area, at most `maxWidth` design units wide: the layout of the
// application's message pages (not found, start-up failure, update needed).
class CentredColumn : public ScaledWidget {
    Q_OBJECT
public:
    explicit CentredColumn(double maxWidth = 480, QWidget *parent = nullptr);

    // Adds `item` below the previous one, `gapBefore` design units under it. A full-width item takes the
    // column's width; any other keeps its preferred width, centred.
    void addItem(QWidget *item, double gapBefore = 0, bool fullWidth = true);

private:
    struct Item {
        QPointer<QWidget> widget;
        double gapBefore;
        bool fullWidth;
    };
    double m_maxWidth;
    QList<Item> m_items;
    void placeChildren() override;
};
