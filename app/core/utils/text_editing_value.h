#pragma once

#include <QString>

// The text of an editable field with its selection (cursor = an empty selection; -1 = no selection).
struct TextEditingValue {
    QString text;
    int selectionBase = -1;
    int selectionExtent = -1;

    bool operator==(const TextEditingValue &) const = default;
};
