/*
 * Records the layout requests of a widget and its direct child widgets, so two records can be
 * compared to tell whether an earlier placing still fits.
 */
#include "app/shared/widgets/layout/asked_sizes.h"

#include <QWidget>

namespace {

AskedSizes::Ask askedSizesOf(const QWidget *w)
{
    return AskedSizes::Ask{.hidden = w->isHidden(),
                           .hint = w->sizeHint(),
                           .minimumHint = w->minimumSizeHint(),
                           .minimum = w->minimumSize(),
                           .maximum = w->maximumSize(),
                           .policy = w->sizePolicy(),
                           .width = w->hasHeightForWidth() ? w->width() : -1,
                           .heightForWidth = w->hasHeightForWidth() ? w->heightForWidth(w->width()) : -1};
}

} // namespace

AskedSizes AskedSizes::of(const QWidget *source)
{
    AskedSizes sizes;
    if (!source)
        return sizes;
    sizes.asks.append(askedSizesOf(source));
    // Only direct children are recorded, and separate windows are skipped because this widget does
    // not place them.
    for (const QObject *child : source->children())
        if (child->isWidgetType() && !static_cast<const QWidget *>(child)->isWindow())
            sizes.asks.append(askedSizesOf(static_cast<const QWidget *>(child)));
    return sizes;
}
