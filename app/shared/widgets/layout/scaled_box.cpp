/*
 * A ScaledWidget holding a DesignBox that starts with no margins or spacing.
 */
#include "app/shared/widgets/layout/scaled_box.h"

ScaledBox::ScaledBox(QBoxLayout::Direction dir, QWidget *parent) : ScaledWidget(parent), m_box(new DesignBox(dir, this))
{
    m_box->setDesignMargins(0);
    m_box->setDesignSpacing(0);
}
