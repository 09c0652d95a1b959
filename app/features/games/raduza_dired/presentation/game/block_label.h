#pragma once

#include <QImage>
#include <QRect>
#include <QSizeF>
#include <QString>

// A block's text drawn once, with its soft shadow, on a transparent image of the block's height at
// `pixelRatio` pixels per design unit: painting then only copies it, centred on the block. The image is the
// block's width, or wider when the text is.
QImage renderBlockLabel(const QString &text, QSizeF blockSize, double pixelRatio = 2.0);

// The rows of `label` that hold ink, with eight fully transparent rows kept above and below (within the
// picture): drawn at any of the game's scales, the smooth sampling of the rows it leaves out reads nothing but
// transparent pixels, so leaving them out changes no pixel. Null for a label without ink.
QRect labelInkRows(const QImage &label);
