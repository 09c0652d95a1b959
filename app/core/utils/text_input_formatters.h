#pragma once

#include "app/core/utils/text_editing_value.h"

#include <QList>
#include <QRegularExpression>

#include <functional>

// One filter of a text field's edits: takes the value before and after an edit, returns the value to keep.
using TextInputFormatter = std::function<TextEditingValue(const TextEditingValue &oldValue,
                                                          const TextEditingValue &newValue)>;

class TextInputFormatters {
public:
    // At most `maxLength` characters (user-perceived: a surrogate pair counts once); a longer edit is cut at
    // the limit, or rejected when the old value was already full.
    static TextInputFormatter lengthLimit(int maxLength);
    // Keeps only the characters that `allowed` matches (tested one character at a time).
    static TextInputFormatter allow(const QRegularExpression &allowed);
    // ASCII digits only.
    static TextInputFormatter digitsOnly();
    // Any object with `formatEditUpdate(old, new)` (such as TitleCaseTextInputFormatter).
    template <typename F>
    static TextInputFormatter of(F formatter)
    {
        return [formatter](const TextEditingValue &o, const TextEditingValue &n) {
            return formatter.formatEditUpdate(o, n);
        };
    }
    // Runs the formatters in order, each on the previous one's result.
    static TextEditingValue apply(const QList<TextInputFormatter> &formatters, const TextEditingValue &oldValue,
                                  const TextEditingValue &newValue);
};
