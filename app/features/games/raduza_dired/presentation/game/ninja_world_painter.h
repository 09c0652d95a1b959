#pragma once

#include <QList>
#include <QRect>

class NumberNinjaGame;
class QPainter;

// Paints the playfield of `game` in design units: the blocks (underside, body, gloss, label) and the stars,
// all moved by the view's shake. Returns the rectangles it painted on (they may overlap), under the painter's
// transform (the game view's pixels). Reads the game, changes nothing; its pictures are images, so it may run
// off the GUI thread.
QList<QRect> paintNinjaWorld(QPainter &painter, const NumberNinjaGame &game);
