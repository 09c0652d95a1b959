#pragma once

#include "app/core/utils/text_editing_value.h"

#include <QObject>

// Holds and edits a field's text. The screen owns it and reads or replaces the text; the field shows it.
class TextEditingController : public QObject {
    Q_OBJECT
public:
    explicit TextEditingController(const QString &text = {}, QObject *parent = nullptr);

    QString text() const { return m_value.text; }
    TextEditingValue value() const { return m_value; }
    void setText(const QString &text);
    void setValue(const TextEditingValue &value);
    void clear() { setText(QString()); }

signals:
    void valueChanged(const TextEditingValue &value);

private:
    TextEditingValue m_value;
};
