/*
 * Stores a tag string as a widget property. tagged collects the page and every descendant whose
 * tag is non-empty, and find returns the first of those whose tag matches.
 */
#include "app/shared/widgets/animations/shared_element.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr const char *tagProperty = "vzSharedElementTag";
}

void SharedElement::setTag(QWidget *widget, const QString &tag)
{
    if (widget)
        widget->setProperty(tagProperty, tag);
}

QString SharedElement::tagOf(const QWidget *widget) { return widget ? widget->property(tagProperty).toString() : QString(); }

QList<QWidget *> SharedElement::tagged(QWidget *page)
{
    QList<QWidget *> out;
    if (!page)
        return out;
    if (!tagOf(page).isEmpty())
        out << page;
    for (QWidget *w : page->findChildren<QWidget *>())
        if (!tagOf(w).isEmpty())
            out << w;
    return out;
}

QWidget *SharedElement::find(QWidget *page, const QString &tag)
{
    // An empty tag never matches, because untagged widgets also read as empty.
    if (tag.isEmpty())
        return nullptr;
    for (QWidget *w : tagged(page))
        if (tagOf(w) == tag)
            return w;
    return nullptr;
}
