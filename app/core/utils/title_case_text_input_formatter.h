#pragma once

#include "app/core/utils/text_editing_value.h"

// Capitalises every space-separated word of a name field as it is typed: first character upper case, the
// rest lower case. Only spaces break words (so "o'neil" becomes "O'neil"); runs of spaces and the selection
// stay as they are.
class TitleCaseTextInputFormatter {
public:
    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue, const TextEditingValue &newValue) const;
};
