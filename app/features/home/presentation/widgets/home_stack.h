#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QList>
#include <QPointer>

// A column of widgets and fixed gaps (design units), each widget as tall as it asks for at the column's
// width, the whole centred and at most `maxWidth` wide. Hidden widgets take no room.
class HomeStack : public ScaledWidget {
    Q_OBJECT
public:
    explicit HomeStack(double maxWidth = 1000, QWidget *parent = nullptr);
    void addWidget(QWidget *widget);
    void addSpace(double design);
    // Replaces the size of a gap added earlier (by its position among the gaps).
    void setSpace(int gapIndex, double design);
    void setPadding(QMarginsF design) { m_padding = design; placeChildren(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
private:
    struct Item {
        QPointer<QWidget> widget;
        double space = 0;
    };
    double m_maxWidth;
    QMarginsF m_padding;
    QList<Item> m_items;
    void placeChildren() override;
    int columnWidth(int width) const;
};

// The height `widget` wants at `width` pixels: its height for that width, else its preferred height.
int heightAtWidth(const QWidget *widget, int width);
