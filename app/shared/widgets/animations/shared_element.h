#pragma once

#include <QList>
#include <QString>

class QWidget;

// A tag that marks a widget as one end of a shared-element flight: when a page with a tagged widget gives
// way to a page with a widget of the same tag, a picture flies from one to the other.
class SharedElement {
public:
    static void setTag(QWidget *widget, const QString &tag);
    static QString tagOf(const QWidget *widget);
    // The visible widget of `page` (or `page` itself) that carries `tag`, if any.
    static QWidget *find(QWidget *page, const QString &tag);
    // Every tag on `page`.
    static QList<QWidget *> tagged(QWidget *page);
};
