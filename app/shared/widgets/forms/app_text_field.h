#pragma once

#include "app/core/utils/text_input_formatters.h"
#include "app/shared/widgets/forms/input_decoration.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPointer>

#include <functional>
#include <optional>

class AppIcon;
class AppText;
class PressableWidget;
#include "app/shared/widgets/forms/text_editing_controller.h"

// A form text field: the shared decoration painted around a frameless standard editor (a line edit, or a
// plain-text edit when more than one line is allowed), an optional prefix icon, the show/hide button of a
// password field, and the validator's message under the field.
class AppTextField : public ScaledWidget {
    Q_OBJECT
public:
    enum class KeyboardType { text, emailAddress, name };
    enum class TextCapitalization { none, words };
    enum class AutovalidateMode { disabled, onUserInteraction };
    using Validator = std::function<std::optional<QString>(const QString &text)>;

    struct Config {
        QString hint{};
        TextEditingController *controller = nullptr; // owned by the caller; the field makes its own when null
        bool obscureText = false;
        // What the show/hide button of an obscured field names ("Show password"), told apart from a second one.
        QString obscuredName = QStringLiteral("password");
        QString prefixIcon{};
        Validator validator{};
        KeyboardType keyboardType = KeyboardType::text;
        QList<TextInputFormatter> inputFormatters{};
        bool enabled = true;
        // Only hints for an on-screen keyboard: a physical keyboard types what it types.
        TextCapitalization textCapitalization = TextCapitalization::none;
        AutovalidateMode autovalidateMode = AutovalidateMode::disabled;
        int maxLines = 1;
        QString accessibleName{};
        // When set, longer input is cut to it and a counter ("12/150") shows under the field at the right.
        std::optional<int> maxLength{};
    };

    explicit AppTextField(Config config, QWidget *parent = nullptr);

    // The decoration of the form fields for `context`'s theme.
    static InputDecoration decoration(const QWidget *context, bool enabled, const QString &hint,
                                      const QString &prefixIcon = {}, const QString &suffixIcon = {});

    QString text() const;
    TextEditingController *controller() const { return m_controller; }
    QWidget *editor() const { return m_editor; }
    bool isObscured() const { return m_obscured; }
    bool hasObscureToggle() const { return m_eye != nullptr; }
    PressableWidget *obscureToggle() const { return m_eye; }
    void toggleObscured();
    bool isFieldEnabled() const { return m_config.enabled; }
    void setFieldEnabled(bool enabled);
    void setAccessibleFieldName(const QString &name);

    // Runs the validator on the current text and shows its message; true when the text is valid.
    bool validate();
    std::optional<QString> errorText() const { return m_error; }
    // The counter's text ("12/150"); empty without a maximum length.
    QString counterText() const;
    bool editorHasFocus() const;
    // The outline drawn now.
    InputOutline currentOutline() const;
    InputDecoration currentDecoration() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void scaleChanged() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Config m_config;
    QPointer<TextEditingController> m_controller;
    QWidget *m_editor = nullptr;
    AppIcon *m_prefix = nullptr;
    PressableWidget *m_eye = nullptr;
    AppText *m_errorLabel;
    AppText *m_counter = nullptr;
    bool m_obscured = false;
    bool m_interacted = false;
    bool m_syncing = false;
    std::optional<QString> m_error;
    TextEditingValue m_lastValue;

    double boxHeight() const; // pixels
    QString editorText() const;
    int editorCursor() const;
    void setEditorValue(const TextEditingValue &value);
    void onUserEdit();
    void onControllerChanged(const TextEditingValue &value);
    void applyLook();
    void placeChildren() override;
    void refreshCounter();
    int footerHeight() const;
};
