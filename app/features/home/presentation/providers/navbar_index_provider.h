#pragma once

#include "app/core/providers/provider_container.h"

#include <QObject>

#include <memory>

// The home shell's selected tab: 0 Home, 1 Ranking, 2 Profile.
class NavbarIndexNotifier : public QObject {
    Q_OBJECT
public:
    int index() const { return index_; }
    void setIndex(int index);

signals:
    void indexChanged(int index);

private:
    int index_ = 0;
};

// Starts at 0 (again whenever nothing watches it); the end of every session sets it back to 0.
extern const Provider<std::shared_ptr<NavbarIndexNotifier>> navbarIndexProvider;
