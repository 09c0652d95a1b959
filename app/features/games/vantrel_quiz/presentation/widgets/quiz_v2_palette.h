/*
 * Fixed colours for the competition screens, grouped by where they are used. Each is an inline
 * function returning a fresh QColor, so every includer gets the same values without a shared
 * object. Buttons come in face and edge pairs, the edge being the darker shade drawn under the
 * face, and status pills pair a text and dot colour with a background. Several names repeat the
 * same value, so changing one leaves its twins unchanged.
 */
#pragma once

#include <QColor>

// The competitions' own colours.
namespace QuizV2Palette {

// Start, resume and see-result buttons: each face is paired with the edge on the next line.
inline QColor startFace() { return QColor(0x25, 0x63, 0xEB); }
inline QColor startEdge() { return QColor(0x1D, 0x4E, 0xD8); }
inline QColor resumeFace() { return QColor(0xF5, 0x9E, 0x0B); }
inline QColor resumeEdge() { return QColor(0xD9, 0x77, 0x06); }
inline QColor seeResultFace() { return QColor(0x7C, 0x3A, 0xED); }
inline QColor seeResultEdge() { return QColor(0x6D, 0x28, 0xD9); }
// The secondary face has the same value as pictureBack and closedBack.
inline QColor secondaryFace() { return QColor(0xF1, 0xF5, 0xF9); }
inline QColor secondaryEdge() { return QColor(0xCB, 0xD5, 0xE1); }
inline QColor secondaryText() { return QColor(0x33, 0x41, 0x55); }
// Grey 300 and 400 of the standard grey palette.
inline QColor disabledFace() { return QColor(0xE0, 0xE0, 0xE0); }
inline QColor disabledEdge() { return QColor(0xBD, 0xBD, 0xBD); }

// The catalogue page and its cards.
inline QColor pageBackground() { return QColor(0xF8, 0xFA, 0xFC); }
// cardBorder has the same value as sheetHandle, and slate the same as closedText.
inline QColor cardBorder() { return QColor(0xE2, 0xE8, 0xF0); }
inline QColor slate() { return QColor(0x64, 0x74, 0x8B); }
inline QColor emptyCircle() { return QColor(0xEF, 0xF6, 0xFF); }
// Audience colours.
inline QColor globalTeal() { return QColor(0x0D, 0x94, 0x88); }
// schoolBlue has the same value as startFace and submittingBlue, and tournamentViolet the same as
// seeResultFace.
inline QColor schoolBlue() { return QColor(0x25, 0x63, 0xEB); }
inline QColor tournamentViolet() { return QColor(0x7C, 0x3A, 0xED); }
inline QColor privateOrange() { return QColor(0xEA, 0x58, 0x0C); }
// Status pills: text and dot, background.
inline QColor upcomingText() { return QColor(0x1D, 0x4E, 0xD8); }
inline QColor upcomingBack() { return QColor(0xEF, 0xF6, 0xFF); }
// activeText has the same value as correctGreen.
inline QColor activeText() { return QColor(0x05, 0x96, 0x69); }
inline QColor activeBack() { return QColor(0xEC, 0xFD, 0xF5); }
inline QColor graceText() { return QColor(0xB4, 0x53, 0x09); }
inline QColor graceBack() { return QColor(0xFE, 0xF3, 0xC7); }
inline QColor closedText() { return QColor(0x64, 0x74, 0x8B); }
inline QColor closedBack() { return QColor(0xF1, 0xF5, 0xF9); }
// The score chip.
inline QColor scoreIcon() { return QColor(0x10, 0xB9, 0x81); }
inline QColor scoreText() { return QColor(0x06, 0x5F, 0x46); }

// The play screen.
inline QColor promptText() { return QColor(0x1E, 0x1E, 0x4F); }
inline QColor pictureIcon() { return QColor(0x94, 0xA3, 0xB8); }
inline QColor pictureBack() { return QColor(0xF1, 0xF5, 0xF9); }
inline QColor previousEdge() { return QColor(0xD7, 0xDB, 0xE0); }
inline QColor submittingBlue() { return QColor(0x25, 0x63, 0xEB); }
inline QColor failedRed() { return QColor(0xDC, 0x26, 0x26); }
// submitGreen has the same value as brandGreen, and keepReviewingEdge the same as disabledFace.
inline QColor submitGreen() { return QColor(0x27, 0xAE, 0x60); }
inline QColor submitGreenEdge() { return QColor(0x1E, 0x7E, 0x34); }
inline QColor keepReviewingFace() { return QColor(0xF5, 0xF5, 0xF5); }
inline QColor keepReviewingEdge() { return QColor(0xE0, 0xE0, 0xE0); }
// The results' review cards.
inline QColor correctGreen() { return QColor(0x05, 0x96, 0x69); }
// wrongRed has the same value as failedRed.
inline QColor wrongRed() { return QColor(0xDC, 0x26, 0x26); }
// The leaderboard sheet.
inline QColor sheetHandle() { return QColor(0xE2, 0xE8, 0xF0); }
inline QColor sheetIcon() { return QColor(0xE0, 0xA8, 0x00); }
inline QColor sheetIconBack() { return QColor(0xFF, 0xC3, 0x12); }
inline QColor sheetTitle() { return QColor(0x1A, 0x1D, 0x24); }
inline QColor rankGold() { return QColor(0xF5, 0xB3, 0x01); }
inline QColor rankSilver() { return QColor(0x9C, 0xA3, 0xAF); }
inline QColor rankBronze() { return QColor(0xCD, 0x7F, 0x32); }
inline QColor rankText() { return QColor(0x47, 0x55, 0x69); }
inline QColor brandGreen() { return QColor(0x27, 0xAE, 0x60); }
} // namespace QuizV2Palette
