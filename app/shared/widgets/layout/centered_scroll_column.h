#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

class DesignBox;
class QScrollArea;

// A page that scrolls one column: full width on narrow windows, at most `maxWidth` design units and centred
// from the tablet width on. The column's space above and below are design units.
class CenteredScrollColumn : public ScaledWidget {
    Q_OBJECT
public:
    CenteredScrollColumn(double maxWidth, double sidePadding, QWidget *parent = nullptr);
    DesignBox *column() const { return m_box; }
    QScrollArea *scrollArea() const { return m_scroll; }
    void setVerticalPadding(double top, double bottom);
    void setMaxWidth(double maxWidth);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QScrollArea *m_scroll;
    QWidget *m_page;
    QWidget *m_columnWidget;
    DesignBox *m_box;
    double m_maxWidth;
    double m_side;
    double m_top = 0;
    double m_bottom = 0;
    bool m_arranging = false;
    void placeChildren() override;
};
