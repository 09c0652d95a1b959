/*
 * Builds text-field formatters as closures over their settings; each takes the value before and
 * after an edit and returns the one to keep. Characters are counted with surrogate pairs kept
 * whole, and withText clamps the selection to the new text's length while leaving -1, meaning no
 * selection, as it is.
 */
#include "app/core/utils/text_input_formatters.h"

#include <QStringList>

namespace {
// The text split into characters, a surrogate pair kept as one.
QStringList characters(const QString &text)
{
    QStringList out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate at the very end has no partner and is taken alone as one character.
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        out << text.mid(i, n);
        i += n - 1;
    }
    return out;
}

int clampSelection(int pos, qsizetype size) { return pos < 0 ? pos : static_cast<int>(qMin<qsizetype>(pos, size)); }

TextEditingValue withText(const TextEditingValue &v, const QString &text)
{
    TextEditingValue r = v;
    r.text = text;
    r.selectionBase = clampSelection(v.selectionBase, text.size());
    r.selectionExtent = clampSelection(v.selectionExtent, text.size());
    return r;
}
} // namespace

TextInputFormatter TextInputFormatters::lengthLimit(int maxLength)
{
    return [maxLength](const TextEditingValue &oldValue, const TextEditingValue &newValue) {
        if (maxLength < 0)
            return newValue;
        const QStringList chars = characters(newValue.text);
        if (chars.size() <= maxLength)
            return newValue;
        // A field that was already full refuses the edit, while a longer paste into a shorter
        // field is cut to the limit: with limit 3, old "ab" and new "abcd" give "abc".
        if (characters(oldValue.text).size() == maxLength)
            return oldValue; // already full: the edit is refused
        return withText(newValue, chars.mid(0, maxLength).join(QString()));
    };
}

TextInputFormatter TextInputFormatters::allow(const QRegularExpression &allowed)
{
    return [allowed](const TextEditingValue &, const TextEditingValue &newValue) {
        QString kept;
        int cursorShift = 0;
        qsizetype pos = 0;
        for (const QString &c : characters(newValue.text)) {
            const auto m = allowed.match(c);
            // Only dropped characters before the cursor move it left: new "1a2" with the cursor at
            // 3 under digitsOnly drops "a" and gives "12" with the cursor at 2.
            if (m.hasMatch() && m.capturedLength() == c.size())
                kept += c;
            else if (pos < newValue.selectionExtent)
                cursorShift += static_cast<int>(c.size());
            pos += c.size();
        }
        TextEditingValue r = withText(newValue, kept);
        if (newValue.selectionExtent >= 0) {
            r.selectionExtent = qMax(0, newValue.selectionExtent - cursorShift);
            // The result is always a collapsed cursor, so a range selection is dropped.
            r.selectionBase = r.selectionExtent;
        }
        return r;
    };
}

TextInputFormatter TextInputFormatters::digitsOnly()
{
    return allow(QRegularExpression(QStringLiteral("^[0-9]$")));
}

TextEditingValue TextInputFormatters::apply(const QList<TextInputFormatter> &formatters,
                                            const TextEditingValue &oldValue, const TextEditingValue &newValue)
{
    TextEditingValue v = newValue;
    for (const TextInputFormatter &f : formatters)
        if (f)
            v = f(oldValue, v);
    return v;
}
