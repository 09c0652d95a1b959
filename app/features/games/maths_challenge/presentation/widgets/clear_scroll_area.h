#pragma once

class QScrollArea;
class QWidget;

// A frameless vertical scroll area that paints nothing itself, so the page behind shows through; `content`
// becomes its scrolled widget.
QScrollArea *makeClearScrollArea(QWidget *content, bool resizeContent, QWidget *parent = nullptr);
