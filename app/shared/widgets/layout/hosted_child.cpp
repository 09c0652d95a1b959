/*
 * Swaps a container's hosted child: the old one stops being watched and is deleted later; the new
 * one is adopted, watched, shown and given its scale.
 */
#include "app/shared/widgets/layout/hosted_child.h"

#include "app/shared/widgets/layout/scale_context.h"

void HostedChild::replace(QWidget *host, QPointer<QWidget> &slot, QWidget *child)
{
    if (slot) {
        slot->removeEventFilter(host);
        slot->deleteLater();
    }
    slot = child;
    if (slot) {
        slot->setParent(host);
        slot->installEventFilter(host);
        slot->show();
        ScaleContext::broadcast(slot);
    }
}
