/*
 * Switches both scroll-bar policies of the area to always off.
 */
#include "app/shared/widgets/layout/page_scroll.h"

#include <QAbstractScrollArea>

void setUpPageScroll(QAbstractScrollArea *area)
{
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}
