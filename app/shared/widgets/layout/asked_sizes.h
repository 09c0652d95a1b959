#pragma once

#include <QList>
#include <QSize>
#include <QSizePolicy>

class QWidget;

// What a widget and its children ask of whoever places them: the sizes they ask for (a height that follows the
// width at the width they have) and which of them are shown. Two alike mean that a placing made for the one stands for the other.
struct AskedSizes {
    struct Ask {
        bool hidden = false;
        QSize hint, minimumHint, minimum, maximum;
        QSizePolicy policy;
        int width = -1;          // where the height follows the width: the width it has
        int heightForWidth = -1; // at that width
        bool operator==(const Ask &) const = default;
    };
    QList<Ask> asks; // the widget's, then each child widget's in child order

    static AskedSizes of(const QWidget *source);
    bool operator==(const AskedSizes &) const = default;
};
