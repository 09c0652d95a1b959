#pragma once

class QAbstractScrollArea;

// A page's scroll as the kit has it: no native scroll bar on either side; the wheel, drags and the keys still
// scroll it.
void setUpPageScroll(QAbstractScrollArea *area);
