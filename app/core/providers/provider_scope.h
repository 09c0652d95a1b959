#pragma once

#include "app/core/providers/provider_container.h"

#include <QWidget>

#include <functional>
#include <memory>

// The widget that owns the application's provider container and shows the view built inside it. The view
// (and everything under it) is destroyed before the container, so no subscription outlives its container.
class ProviderScope : public QWidget {
    Q_OBJECT
public:
    using ChildFactory = std::function<QWidget *(ProviderContainer &)>;
    ProviderScope(std::unique_ptr<ProviderContainer> container, const ChildFactory &makeChild,
                  QWidget *parent = nullptr);
    ~ProviderScope() override;

    ProviderContainer &container() const { return *container_; }
    QWidget *child() const { return child_; }

    // The container of the nearest enclosing scope, or null.
    static ProviderContainer *containerOf(const QWidget *widget);

private:
    std::unique_ptr<ProviderContainer> container_;
    QWidget *child_ = nullptr;
};
