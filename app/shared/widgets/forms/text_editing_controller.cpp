/*
 * Holds a field's text with its selection and announces each change through valueChanged.
 */
#include "app/shared/widgets/forms/text_editing_controller.h"

TextEditingController::TextEditingController(const QString &text, QObject *parent) : QObject(parent)
{
    m_value.text = text;
    m_value.selectionBase = m_value.selectionExtent = static_cast<int>(text.size());
}

void TextEditingController::setText(const QString &text)
{
    const int end = static_cast<int>(text.size());
    setValue(TextEditingValue{text, end, end});
}

void TextEditingController::setValue(const TextEditingValue &value)
{
    // Setting an equal value emits nothing, so listeners are not told about non-changes.
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged(m_value);
}
