/*
 * Wraps a frameless standard editor in a painted decoration and keeps it in step with a
 * TextEditingController in both directions. A user edit runs the input formatters against the last
 * accepted value. If the kept value differs it is written back to the editor, and it is then
 * written to the controller. A change from the controller goes straight into the editor. The
 * m_syncing flag marks the field's own writes, so neither direction echoes back into the other.
 * Layout puts the prefix icon, editor and show/hide button inside the box, and the error message
 * and counter in a footer below it.
 */
#include "app/shared/widgets/forms/app_text_field.h"

#include "app/shared/widgets/accessibility/kit_accessibility.h"

#include "app/shared/widgets/layout/page_scroll.h"

#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_fonts.h"
#include "app/core/theme/app_theme.h"
#include "app/core/theme/theme_scope.h"
#include "app/shared/widgets/buttons/pressable_widget.h"
#include "app/shared/widgets/forms/text_editing_controller.h"
#include "app/shared/widgets/layout/standard_widget_scale.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace {
constexpr double iconArea = 48; // a prefix or suffix icon's square
constexpr double textFieldIconSize = 24;
constexpr double errorGap = 8;

// The show/hide button of a password field.
class EyeButton : public PressableWidget {
public:
    explicit EyeButton(QWidget *parent) : PressableWidget(parent) {}
    // Starts true to match a password field that opens obscured; toggleObscured keeps it in step.
    bool obscured = true;
    QSize sizeHint() const override { return QSize(px(iconArea), px(iconArea)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor c = AppColors::withOpacity(theme().iconColor, 0.6);
        AppIcon::paint(p, rect(), obscured ? QStringLiteral("visibility_off") : QStringLiteral("visibility"),
                       pxf(textFieldIconSize), c);
        QPainterPath ring;
        // The focus ring is a circle inset 4 pixels from the button's square.
        ring.addEllipse(QRectF(rect()).adjusted(pxf(4), pxf(4), -pxf(4), -pxf(4)));
        paintFocusRing(p, ring);
    }
};
} // namespace

InputDecoration AppTextField::decoration(const QWidget *context, bool enabled, const QString &hint,
                                         const QString &prefixIcon, const QString &suffixIcon)
{
    const AppTheme &t = ThemeScope::of(context);
    InputDecoration d;
    d.hint = hint;
    d.contentPadding = 16;
    d.radius = 12;
    d.prefixIcon = prefixIcon;
    d.suffixIcon = suffixIcon;
    d.enabled = enabled;
    // An enabled field has no fill; a disabled one gets a faint wash of the disabled colour.
    d.fill = enabled ? QColor(Qt::transparent) : AppColors::withOpacity(t.disabledColor, 0.05);
    // Each outline is a width and a colour; focus thickens the stroke to 2.
    d.normal = {1, t.dividerColor};
    d.focused = {2, t.primaryColor};
    d.error = {1, t.colorScheme.error};
    d.focusedError = {2, t.colorScheme.error};
    d.disabled = {1, AppColors::withOpacity(t.disabledColor, 0.2)};
    return d;
}

AppTextField::AppTextField(Config config, QWidget *parent)
    : ScaledWidget(parent), m_config(std::move(config)), m_errorLabel(new AppText(QString(), AppTextVariant::bodySmall, this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A caller's controller is used as given; otherwise the field makes one as its own child.
    m_controller = m_config.controller ? m_config.controller : new TextEditingController(QString(), this);
    // A maximum length adds a length-limit formatter to the caller's list and creates the counter
    // label.
    if (m_config.maxLength) {
        m_config.inputFormatters << TextInputFormatters::lengthLimit(*m_config.maxLength);
        m_counter = new AppText(QString(), AppTextVariant::bodySmall, this);
        m_counter->setTextAlign(Qt::AlignRight);
        m_counter->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_obscured = m_config.obscureText;

    // More than one line selects a plain-text edit, where Tab moves the focus instead of inserting
    // a tab.
    if (m_config.maxLines > 1) {
        auto *edit = new QPlainTextEdit(this);
        edit->setFrameShape(QFrame::NoFrame);
        edit->setTabChangesFocus(true);
        setUpPageScroll(edit);
        edit->viewport()->setAutoFillBackground(false);
        edit->setPlaceholderText(m_config.hint);
        // Changes the field writes itself are skipped through m_syncing; every other change goes
        // through the formatter path.
        connect(edit, &QPlainTextEdit::textChanged, this, [this] {
            if (!m_syncing)
                onUserEdit();
        });
        m_editor = edit;
    } else {
        auto *edit = new QLineEdit(this);
        edit->setFrame(false);
        edit->setPlaceholderText(m_config.hint);
        edit->setEchoMode(m_obscured ? QLineEdit::Password : QLineEdit::Normal);
        // Any change the field did not make itself counts as typed: keys, and text an assistive tool sets
        // through the accessibility interface (which never emits textEdited).
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (!m_syncing)
                onUserEdit();
        });
        m_editor = edit;
    }
    m_editor->setAutoFillBackground(false);
    // The counter, drawn under the field, is read after it.
    if (m_counter)
        m_counter->raise();
    StandardWidgetScale::setOwnedByControl(m_editor);
    // The filter repaints the box when the editor gains or loses focus, because the outline
    // depends on the focus.
    m_editor->installEventFilter(this);
    // Focus given to this widget passes to the editor.
    setFocusProxy(m_editor);
    // The panel only frames the editor: it is read as a group, and the editor is the one that has the focus.
    KitAccessibility::setRole(this, QAccessible::Grouping);

    Qt::InputMethodHints hints = Qt::ImhNone;
    if (m_config.keyboardType == KeyboardType::emailAddress)
        hints |= Qt::ImhEmailCharactersOnly;
    if (m_config.textCapitalization == TextCapitalization::none)
        hints |= Qt::ImhNoAutoUppercase;
    // Obscured input is marked as sensitive and has predictive text turned off.
    if (m_obscured)
        hints |= Qt::ImhSensitiveData | Qt::ImhNoPredictiveText;
    m_editor->setInputMethodHints(hints);

    if (!m_config.prefixIcon.isEmpty()) {
        m_prefix = new AppIcon(m_config.prefixIcon, textFieldIconSize, std::nullopt, this);
        m_prefix->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (m_config.obscureText) {
        auto *eye = new EyeButton(this);
        // The name starts with "Show" because the field opens obscured.
        eye->setAccessibleName(QStringLiteral("Show ") + m_config.obscuredName);
        eye->setOnTap([this] { toggleObscured(); });
        m_eye = eye;
    }
    // The message stays hidden until validate produces one.
    m_errorLabel->hide();
    m_errorLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    connect(m_controller, &TextEditingController::valueChanged, this, &AppTextField::onControllerChanged);
    if (m_counter)
        connect(m_controller, &TextEditingController::valueChanged, this, [this] { refreshCounter(); });
    // Runs once now so the counter shows the starting length before any change.
    refreshCounter();
    // The first edit is formatted against the controller's starting value.
    m_lastValue = m_controller->value();
    setEditorValue(m_lastValue);
    // The accessible name comes from the config, or else from the hint; with neither, the editor
    // keeps no set name.
    if (!m_config.accessibleName.isEmpty())
        setAccessibleFieldName(m_config.accessibleName);
    else if (!m_config.hint.isEmpty())
        setAccessibleFieldName(m_config.hint);
    // Also applies the look through applyLook.
    setFieldEnabled(m_config.enabled);
}

QString AppTextField::text() const { return m_controller ? m_controller->text() : QString(); }

namespace {
// Qt describes an editor without a description of its own by its placeholder: a hint that its name already says
// ("Search for your school", "PIN, 4 digits") would be heard twice, so the description is then a blank.
void appTextFieldDescribeEditor(QWidget *editor, const QString &hint)
{
    // The match ignores case, and an empty hint never counts as repeated.
    const bool repeats = !hint.isEmpty() && editor->accessibleName().contains(hint, Qt::CaseInsensitive);
    editor->setAccessibleDescription(repeats ? QStringLiteral(" ") : QString());
}
} // namespace

void AppTextField::setAccessibleFieldName(const QString &name)
{
    // The name is the editor's alone: the panel around it is heard once, as the field, and a tool that looks
    // for the field by its name finds the editor.
    m_editor->setAccessibleName(name);
    // Run again after each rename, because whether the hint repeats depends on the new name.
    appTextFieldDescribeEditor(m_editor, m_config.hint);
}

void AppTextField::toggleObscured()
{
    // A field built without obscuring never toggles.
    if (!m_config.obscureText)
        return;
    m_obscured = !m_obscured;
    // Only a line edit has an echo mode; a plain-text edit is left as it is.
    if (auto *line = qobject_cast<QLineEdit *>(m_editor))
        line->setEchoMode(m_obscured ? QLineEdit::Password : QLineEdit::Normal);
    // The button's icon and name flip with the state: when obscured it offers "Show", and when
    // visible it offers "Hide".
    if (auto *eye = static_cast<EyeButton *>(m_eye)) {
        eye->obscured = m_obscured;
        eye->setAccessibleName((m_obscured ? QStringLiteral("Show ") : QStringLiteral("Hide ")) + m_config.obscuredName);
        eye->update();
    }
}

void AppTextField::setFieldEnabled(bool enabled)
{
    m_config.enabled = enabled;
    m_editor->setEnabled(enabled);
    // A disabled editor also leaves the tab order.
    m_editor->setFocusPolicy(enabled ? Qt::StrongFocus : Qt::NoFocus);
    if (m_eye)
        m_eye->setEnabled(enabled);
    // Focus is cleared so a disabled field does not keep the focused outline.
    if (!enabled && m_editor->hasFocus())
        m_editor->clearFocus();
    applyLook();
    update();
}

bool AppTextField::editorHasFocus() const { return m_editor->hasFocus(); }

InputDecoration AppTextField::currentDecoration() const
{
    // The suffix icon is the eye button's current icon, or none when there is no button.
    return decoration(this, m_config.enabled, m_config.hint, m_config.prefixIcon,
                      m_eye ? (m_obscured ? QStringLiteral("visibility_off") : QStringLiteral("visibility")) : QString());
}

InputOutline AppTextField::currentOutline() const
{
    return currentDecoration().outlineFor(editorHasFocus(), m_error.has_value());
}

bool AppTextField::validate()
{
    std::optional<QString> message;
    // Without a validator there is no message, so the field is valid.
    if (m_config.validator)
        message = m_config.validator(text());
    // Layout and repaint run only when the message changes; the same error twice in a row does
    // nothing.
    if (message != m_error) {
        m_error = message;
        m_errorLabel->setText(m_error.value_or(QString()));
        m_errorLabel->setVisible(m_error.has_value());
        // The footer height depends on the message, so the size hint is renewed.
        updateGeometry();
        placeChildren();
        update();
    }
    return !m_error.has_value();
}

QString AppTextField::editorText() const
{
    if (auto *line = qobject_cast<QLineEdit *>(m_editor))
        return line->text();
    // Anything other than a line edit is the plain-text edit made in the constructor.
    return static_cast<QPlainTextEdit *>(m_editor)->toPlainText();
}

int AppTextField::editorCursor() const
{
    if (auto *line = qobject_cast<QLineEdit *>(m_editor))
        return line->cursorPosition();
    return static_cast<QPlainTextEdit *>(m_editor)->textCursor().position();
}

void AppTextField::setEditorValue(const TextEditingValue &value)
{
    m_syncing = true;
    // A negative selection extent puts the cursor at the end of the text.
    const int cursor = value.selectionExtent >= 0 ? value.selectionExtent : static_cast<int>(value.text.size());
    if (auto *line = qobject_cast<QLineEdit *>(m_editor)) {
        // The text is replaced only when it differs, so an unchanged value only moves the cursor.
        if (line->text() != value.text)
            line->setText(value.text);
        line->setCursorPosition(cursor);
    } else {
        auto *edit = static_cast<QPlainTextEdit *>(m_editor);
        if (edit->toPlainText() != value.text)
            edit->setPlainText(value.text);
        QTextCursor c = edit->textCursor();
        // The cursor is clamped to the length of the editor's text.
        c.setPosition(qMin(cursor, static_cast<int>(edit->toPlainText().size())));
        edit->setTextCursor(c);
    }
    m_syncing = false;
}

void AppTextField::onUserEdit()
{
    const int cursor = editorCursor();
    // The edited value has a collapsed selection at the editor's cursor.
    const TextEditingValue edited{editorText(), cursor, cursor};
    const TextEditingValue kept = TextInputFormatters::apply(m_config.inputFormatters, m_lastValue, edited);
    // Only a value the formatters changed is written back; for example, a 151st character cut away
    // under a 150 limit.
    if (kept != edited)
        setEditorValue(kept);
    m_lastValue = kept;
    m_interacted = true;
    if (m_controller) {
        // Keeps the controller's valueChanged from writing the same value back into the editor.
        m_syncing = true;
        m_controller->setValue(kept);
        m_syncing = false;
    }
    // With auto-validation, every user edit shows or clears the message as the user types.
    if (m_config.autovalidateMode == AutovalidateMode::onUserInteraction)
        validate();
}

void AppTextField::onControllerChanged(const TextEditingValue &value)
{
    // Skips the echo of this field's own write from onUserEdit.
    if (m_syncing)
        return;
    // An outside change becomes the base that the next edit is formatted against.
    m_lastValue = value;
    setEditorValue(value);
}

void AppTextField::applyLook()
{
    const AppTheme &t = theme();
    const AppTextStyle &body = t.textStyle(AppTextVariant::bodyLarge);
    const double s = scale();
    // The font size and letter spacing are multiplied by the scale.
    m_editor->setFont(AppFonts::font(body.fontFamily, body.fontSize * s, body.fontWeight, body.letterSpacing * s));
    QPalette pal = m_editor->palette();
    // A transparent base and window let the painted decoration show through the editor.
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Window, Qt::transparent);
    pal.setColor(QPalette::Text, m_config.enabled ? body.color : t.disabledColor);
    // Disabled text uses the disabled colour whichever colour group Qt paints with.
    pal.setColor(QPalette::Disabled, QPalette::Text, t.disabledColor);
    pal.setColor(QPalette::PlaceholderText, t.hintColor);
    m_editor->setPalette(pal);
    const AppTextStyle errorStyle = t.textStyle(AppTextVariant::bodySmall).withColor(t.colorScheme.error);
    m_errorLabel->setColor(errorStyle.color);
    if (m_counter)
        m_counter->setColor(t.hintColor);
    if (m_prefix)
        m_prefix->setColor(m_config.enabled ? t.iconColor : t.disabledColor);
}

double AppTextField::boxHeight() const
{
    const QFontMetricsF fm(m_editor->font());
    const int lines = qMax(1, m_config.maxLines);
    // Line height times the line count, plus 8 for more than one line, plus 16 padding above and
    // below; for example, a 20-pixel line in a one-line field gives 52.
    return fm.height() * lines + (lines > 1 ? pxf(8) : 0) + 2 * pxf(16);
}

QString AppTextField::counterText() const { return m_counter ? m_counter->text() : QString(); }

void AppTextField::refreshCounter()
{
    if (!m_counter)
        return;
    // Counts the text's length against the maximum, for example "12/150".
    m_counter->setText(QStringLiteral("%1/%2").arg(text().size()).arg(*m_config.maxLength));
    // Laid out again because the counter's width changes with its digits.
    placeChildren();
}

int AppTextField::footerHeight() const
{
    int h = 0;
    // The error shares the footer row with the counter, so its width is the field's width minus
    // both 12-pixel margins, and minus the counter plus an 8-pixel gap.
    const int counterW = m_counter ? m_counter->sizeHint().width() + px(8) : 0;
    if (m_error)
        h = m_errorLabel->heightForWidth(qMax(1, width() - px(24) - counterW));
    if (m_counter)
        h = qMax(h, m_counter->sizeHint().height());
    // The footer is the taller of the error and the counter plus an 8-pixel gap, or zero when
    // neither is shown.
    return h > 0 ? px(errorGap) + h : 0;
}

// The box height is rounded up so the footer starts below the painted box.
QSize AppTextField::sizeHint() const { return QSize(px(280), qCeil(boxHeight()) + footerHeight()); }

QSize AppTextField::minimumSizeHint() const { return QSize(px(120), sizeHint().height()); }

void AppTextField::placeChildren()
{
    const double boxH = boxHeight();
    const double pad = pxf(16);
    double left = pad, right = pad;
    if (m_prefix) {
        m_prefix->setGeometry(QRectF(pxf(12), (boxH - pxf(textFieldIconSize)) / 2, pxf(textFieldIconSize), pxf(textFieldIconSize)).toRect());
        // With a prefix icon, the editor starts 12 pixels after the icon, which itself sits 12
        // pixels from the left edge.
        left = pxf(12) + pxf(textFieldIconSize) + pxf(12);
    }
    if (m_eye) {
        m_eye->setGeometry(QRectF(width() - pxf(iconArea), (boxH - pxf(iconArea)) / 2, pxf(iconArea), pxf(iconArea)).toRect());
        // The eye button takes a 48-pixel square at the right, and the editor stops at its left
        // edge.
        right = pxf(iconArea);
    }
    const double editorH = boxH - 2 * pad;
    // The editor's width is kept at zero or more on a narrow field.
    m_editor->setGeometry(QRectF(left, pad, qMax(0.0, width() - left - right), editorH).toRect());
    int counterW = 0;
    if (m_counter) {
        const QSize c = m_counter->sizeHint();
        counterW = c.width() + px(8);
        // The counter is right-aligned 12 pixels in from the edge, on the footer line.
        m_counter->setGeometry(width() - px(12) - c.width(), qCeil(boxH) + px(errorGap), c.width(), c.height());
    }
    if (m_error) {
        const int w = qMax(1, width() - px(24) - counterW);
        // The error starts at the 12-pixel left margin and wraps within the width left beside the
        // counter.
        m_errorLabel->setGeometry(px(12), qCeil(boxH) + px(errorGap), w, m_errorLabel->heightForWidth(w));
    }
}

void AppTextField::scaleChanged()
{
    // The look is reapplied first because the editor's font depends on the scale.
    applyLook();
    ScaledWidget::scaleChanged();
}

bool AppTextField::eventFilter(QObject *watched, QEvent *event)
{
    // Only repaints; the event still goes on to the base class.
    if (watched == m_editor && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return ScaledWidget::eventFilter(watched, event);
}

void AppTextField::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    currentDecoration().paint(p, QRectF(0, 0, width(), boxHeight()), scale(), editorHasFocus(), m_error.has_value());
}
