#include "app/shared/widgets/accessibility/live_region.h"

#include <QAccessible>
#include <QVariant>
#include <QWidget>

namespace {
constexpr const char *announcedProperty = "liveRegionAnnounced";
}

void LiveRegion::announce(QWidget *region, const QString &text)
{
    if (!region)
        return;
    QStringList list = region->property(announcedProperty).toStringList();
    list << text;
    region->setProperty(announcedProperty, list);
    if (region->accessibleName() != text) {
        region->setAccessibleName(text); // raises the name change itself
    } else {
        // The same text again (a second wrong PIN) is a new announcement all the same.
        QAccessibleEvent event(region, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
#ifdef Q_OS_WIN
    // Qt's bridge to Windows' automation passes name changes on for combo boxes only; a value change in words
    // it passes on for any part.
    QAccessibleValueChangeEvent valueEvent(region, text);
    QAccessible::updateAccessibility(&valueEvent);
#endif
}

QStringList LiveRegion::announced(const QWidget *region)
{
    return region ? region->property(announcedProperty).toStringList() : QStringList();
}
