#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

// A block's text drawn once, with its soft shadow, on a transparent image of the block's size at
// `pixelRatio` pixels per design unit: painting then only copies it.
QImage renderBlockLabel(const QString &text, QSizeF blockSize, double pixelRatio = 2.0);
