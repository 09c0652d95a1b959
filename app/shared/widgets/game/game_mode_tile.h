#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class AppPressedContainer;
class QWidget;

// A game hub's mode tile: the mode's picture over its title (one line, heavy) and its line, centred on a pressable
// face with a coloured edge, named by the title.
struct GameModeTile {
    QString picture;
    QString title;
    QString line;
    QColor face;
    QColor edge;
    bool tablet = false;
    // The title's size and colours; none: the theme's.
    std::optional<double> titleSize{};
    std::optional<QColor> titleColour{};
    std::optional<QColor> lineColour{};
};

AppPressedContainer *makeGameModeTile(const GameModeTile &tile, std::function<void()> onTap, QWidget *parent = nullptr);
