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
    region->setAccessibleName(text);
    QStringList list = region->property(announcedProperty).toStringList();
    list << text;
    region->setProperty(announcedProperty, list);
    if (QAccessible::isActive()) {
        QAccessibleEvent event(region, QAccessible::Alert);
        QAccessible::updateAccessibility(&event);
    }
}

QStringList LiveRegion::announced(const QWidget *region)
{
    return region ? region->property(announcedProperty).toStringList() : QStringList();
}
