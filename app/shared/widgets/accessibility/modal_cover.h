#pragma once

class QWidget;

// Whether a modal barrier (a dialog's or an overlay's layer over the whole of what it covers) stands over a
// widget. Nothing under a barrier can be used, by pointer or keys, nor through assistive technology: the kit's
// controls read as hidden there and refuse their actions.
class ModalCover {
public:
    // The property a barrier sets on itself (true).
    static const char *barrierProperty();
    static void markBarrier(QWidget *barrier);
    // True when a shown barrier lies above `widget` or one of the widgets that hold it, over its place.
    static bool isCovered(const QWidget *widget);
};
