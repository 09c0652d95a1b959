/*
 * Finds the form's fields by searching its child tree, validates each, and keeps the ones that
 * fail for the caller.
 */
#include "app/shared/widgets/forms/app_form.h"

#include "app/shared/widgets/forms/app_text_field.h"

AppForm::AppForm(QWidget *parent) : ScaledBox(QBoxLayout::TopToBottom, parent) {}

QList<AppTextField *> AppForm::fields() const { return findChildren<AppTextField *>(); }

bool AppForm::validate()
{
    // Cleared first so the list holds only this run's failures.
    m_invalid.clear();
    for (AppTextField *field : fields())
        if (!field->validate())
            m_invalid << field;
    return m_invalid.isEmpty();
}
