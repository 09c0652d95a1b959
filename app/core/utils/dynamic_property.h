#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QVariant>

// The value of a property set with setProperty() at run time, or an invalid QVariant when it is not set.
// QObject::property() first searches the class's declared properties by name; kit widgets ask for these
// markers on every measurement, up every ancestor, and almost none carries one.
inline QVariant dynamicProperty(const QObject *object, const char *name)
{
    if (!object)
        return {};
    const QList<QByteArray> names = object->dynamicPropertyNames();
    for (const QByteArray &candidate : names) {
        if (candidate == name)
            return object->property(name);
    }
    return {};
}
