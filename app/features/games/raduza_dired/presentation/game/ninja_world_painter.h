#pragma once

#include <QSizeF>

class NumberNinjaGame;
class QPainter;

// Paints the playfield of `game` in design units: the blocks (underside, body, gloss, label) and the stars,
// all moved by the view's shake. Reads the game, changes nothing.
void paintNinjaWorld(QPainter &painter, const NumberNinjaGame &game);
