/*
 * Marks barriers with a dynamic property. A widget counts as covered when, at any level between it
 * and its window, a later visible sibling marked as a barrier overlaps it.
 */
#include "app/shared/widgets/accessibility/modal_cover.h"

#include <QVariant>
#include <QWidget>

const char *ModalCover::barrierProperty() { return "vzModalBarrier"; }

void ModalCover::markBarrier(QWidget *barrier) { barrier->setProperty(barrierProperty(), true); }

bool ModalCover::isCovered(const QWidget *widget)
{
    for (const QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        const QObjectList &siblings = w->parentWidget()->children();
        // Later siblings are stacked above.
        for (qsizetype i = siblings.indexOf(const_cast<QWidget *>(w)) + 1; i > 0 && i < siblings.size(); ++i) {
            const auto *above = qobject_cast<const QWidget *>(siblings.at(i));
            if (above && above->isVisible() && above->property(barrierProperty()).toBool()
                && above->geometry().intersects(w->geometry()))
                return true;
        }
    }
    return false;
}
