#pragma once

#include "app/shared/widgets/layout/scaled_box.h"

class AppTextField;

// A column of form fields that validates them together: every `AppTextField` below it (at any depth).
class AppForm : public ScaledBox {
    Q_OBJECT
public:
    explicit AppForm(QWidget *parent = nullptr);

    // Validates every field (none is skipped after the first failure); true when all are valid.
    bool validate();
    // The fields the last `validate` found invalid, in tab order of the page.
    QList<AppTextField *> invalidFields() const { return m_invalid; }
    QList<AppTextField *> fields() const;

private:
    QList<AppTextField *> m_invalid;
};
