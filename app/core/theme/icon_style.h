#pragma once

// Which icon font draws a glyph: the Material Icons font (filled), or the rounded or outlined symbol font.
enum class IconStyle { filled, rounded, outlined };
