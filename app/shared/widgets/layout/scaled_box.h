#pragma once

#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/layout/scaled_widget.h"

// A plain kit container holding a DesignBox (a column or a row in design units).
class ScaledBox : public ScaledWidget {
    Q_OBJECT
public:
    explicit ScaledBox(QBoxLayout::Direction dir = QBoxLayout::TopToBottom, QWidget *parent = nullptr);
    DesignBox *box() const { return m_box; }

private:
    DesignBox *m_box;
};
