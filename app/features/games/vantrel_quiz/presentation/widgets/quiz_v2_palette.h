#pragma once

#include <QColor>

// The competitions' own colours.
namespace QuizV2Palette {

inline QColor startFace() { return QColor(0x25, 0x63, 0xEB); }
inline QColor startEdge() { return QColor(0x1D, 0x4E, 0xD8); }
inline QColor resumeFace() { return QColor(0xF5, 0x9E, 0x0B); }
inline QColor resumeEdge() { return QColor(0xD9, 0x77, 0x06); }
inline QColor seeResultFace() { return QColor(0x7C, 0x3A, 0xED); }
inline QColor seeResultEdge() { return QColor(0x6D, 0x28, 0xD9); }
inline QColor secondaryFace() { return QColor(0xF1, 0xF5, 0xF9); }
inline QColor secondaryEdge() { return QColor(0xCB, 0xD5, 0xE1); }
inline QColor secondaryText() { return QColor(0x33, 0x41, 0x55); }
// Grey 300 and 400 of the standard grey palette.
inline QColor disabledFace() { return QColor(0xE0, 0xE0, 0xE0); }
inline QColor disabledEdge() { return QColor(0xBD, 0xBD, 0xBD); }

} // namespace QuizV2Palette
