#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

// A block's text drawn once, with its soft shadow, on a transparent image of the block's height at
// `pixelRatio` pixels per design unit: painting then only copies it, centred on the block. The image is the
// block's width, or wider when the text is.
QImage renderBlockLabel(const QString &text, QSizeF blockSize, double pixelRatio = 2.0);
