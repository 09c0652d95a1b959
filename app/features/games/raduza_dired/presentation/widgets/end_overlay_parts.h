#pragma once

#include <QColor>
#include <QString>

#include <functional>

class AppPressedContainer;
class AppText;

// Pieces both end overlays are made of.
namespace end_overlay {

// A full-width pressable button with a bold label.
AppPressedContainer *button(const QString &label, QColor face, QColor text, std::function<void()> onTap);
AppText *text(const QString &text, double size, QColor colour, int weight = 700);

} // namespace end_overlay
