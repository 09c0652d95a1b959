/*
 * Hosts a provider container in a widget that shows the view made from it, tears that view down
 * before the container, and lets any widget below find the container.
 */
#include "app/core/providers/provider_scope.h"

#include <QVBoxLayout>

ProviderScope::ProviderScope(std::unique_ptr<ProviderContainer> container, const ChildFactory &makeChild,
                             QWidget *parent)
    : QWidget(parent), container_(std::move(container))
{
    setObjectName(QStringLiteral("ProviderScope"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A factory may return null; the scope then stays empty.
    child_ = makeChild(*container_);
    if (child_)
        layout->addWidget(child_);
}

ProviderScope::~ProviderScope()
{
    // QWidget would delete the children only after the container member is gone.
    const auto children = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
    container_->dispose();
}

ProviderContainer *ProviderScope::containerOf(const QWidget *widget)
{
    // Starts at the widget itself, so a scope finds its own container.
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (auto *scope = qobject_cast<const ProviderScope *>(w))
            return scope->container_.get();
    return nullptr;
}
