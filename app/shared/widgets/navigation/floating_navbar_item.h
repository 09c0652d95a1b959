#pragma once

#include <QString>

#include <functional>

// One entry of the home navigation bars: an icon glyph name, a label and a tap action.
struct FloatingNavbarItem {
    QString icon;
    QString label;
    std::function<void()> onTap;
};
