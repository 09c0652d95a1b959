/*
 * Rewrites each edit of a name field so every space-separated word starts upper case and continues
 * lower case, passing the selection through as given.
 */
#include "app/core/utils/title_case_text_input_formatter.h"

#include <QStringList>

namespace {
QString capitalise(const QString &word)
{
    if (word.isEmpty())
        return word;
    // A character outside the basic plane is two code units: keep them together.
    const qsizetype firstLength = word[0].isHighSurrogate() && word.size() > 1 ? 2 : 1;
    return word.left(firstLength).toUpper() + word.mid(firstLength).toLower();
}
} // namespace

TextEditingValue TitleCaseTextInputFormatter::formatEditUpdate(const TextEditingValue &,
                                                               const TextEditingValue &newValue) const
{
    if (newValue.text.isEmpty())
        return newValue;
    // Splitting on single spaces keeps empty words for runs of spaces, so the join restores them
    // unchanged.
    QStringList words = newValue.text.split(QLatin1Char(' '));
    for (QString &word : words)
        word = capitalise(word);
    TextEditingValue result = newValue;
    result.text = words.join(QLatin1Char(' '));
    return result;
}
