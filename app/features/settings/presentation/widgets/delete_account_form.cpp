/*
 * Builds the delete-account form: a title, a warning, a password field when one is required, and a
 * row with Cancel and Delete buttons. Each edit of the password re-renders the form. render
 * decides whether Delete is enabled and recolours it. pressDelete hands the password, or none, to
 * the delete callback at most once.
 */
#include "app/features/settings/presentation/widgets/delete_account_form.h"

#include "app/core/theme/app_colors.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/forms/app_text_field.h"
#include "app/shared/widgets/forms/text_editing_controller.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/typography/app_text.h"

namespace {

// Builds a pressed-container button with a bold, centred caption. When labelOut is given it
// receives the caption, so the caller can restyle it later.
AppPressedContainer *deleteFormButton(const QString &label, QColor face, QColor text, AppText **labelOut)
{
    auto *caption = new AppText(label, AppTextVariant::titleMedium);
    caption->setTextAlign(Qt::AlignHCenter);
    caption->setFontWeight(700);
    caption->setColor(text);
    // The caption ignores the mouse so that taps land on the container underneath, which owns the
    // tap handler.
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *button = new AppPressedContainer(caption, face);
    button->setRadius(14);
    button->setDepth(3);
    button->setPadding(QMarginsF(8, 14, 8, 14));
    button->setAccessibleName(label);
    if (labelOut)
        *labelOut = caption;
    return button;
}

} // namespace

DeleteAccountForm::DeleteAccountForm(bool passwordRequired, std::function<void()> onCancel,
                                     std::function<void(std::optional<QString>)> onDelete, QWidget *parent)
    : ScaledWidget(parent), m_passwordRequired(passwordRequired), m_onDelete(std::move(onDelete))
{
    auto *column = new DesignBox(QBoxLayout::TopToBottom, this);
    column->setDesignSpacing(16);
    auto *title = new AppText(QStringLiteral("Delete Account"), AppTextVariant::headlineSmall);
    title->setFontWeight(800);
    column->addWidget(title);
    auto *message = new AppText(QStringLiteral("Are you sure you want to delete your account? This action cannot be undone "
                                               "and all your data will be permanently deleted."),
                                AppTextVariant::bodyLarge);
    message->setColor(AppColors::grey600());
    column->addWidget(message);
    // The controller and field exist only in this case, and render reads m_password only when
    // m_passwordRequired is set.
    if (m_passwordRequired) {
        m_password = new TextEditingController(QString(), this);
        AppTextField::Config config;
        config.hint = QStringLiteral("Enter your password to confirm");
        config.controller = m_password;
        config.obscureText = true;
        config.prefixIcon = QStringLiteral("lock");
        m_field = new AppTextField(config);
        column->addWidget(m_field);
        // Re-rendering on each edit enables Delete as soon as the text stops being empty and
        // disables it again when the text is cleared.
        connect(m_password, &TextEditingController::valueChanged, this, [this] { render(); });
    }
    auto *row = new DesignBox(QBoxLayout::LeftToRight);
    row->setDesignSpacing(12);
    m_cancel = deleteFormButton(QStringLiteral("Cancel"), AppColors::grey100(), AppColors::black87(), nullptr);
    m_cancel->setShadowColor(AppColors::grey300());
    m_cancel->setOnTap(std::move(onCancel));
    m_delete = deleteFormButton(QStringLiteral("Delete"), AppColors::red(), AppColors::white(), &m_deleteLabel);
    row->addWidget(m_cancel, 1);
    row->addWidget(m_delete, 1);
    column->addLayout(row);
    // Sets the first state of Delete before any typing: disabled when a password is required,
    // enabled otherwise.
    render();
}

void DeleteAccountForm::render()
{
    // For example, with a password required and an empty field, m_canDelete is false, so Delete
    // turns grey and loses its tap handler.
    m_canDelete = !m_passwordRequired || !m_password->text().isEmpty();
    m_delete->setColor(m_canDelete ? AppColors::red() : AppColors::grey300());
    m_delete->setShadowColor(m_canDelete ? AppColors::red600() : AppColors::grey400());
    // An empty function leaves the button with nothing to run, so taps on a disabled Delete do
    // nothing.
    m_delete->setOnTap(m_canDelete ? std::function<void()>([this] { pressDelete(); }) : std::function<void()>());
}

void DeleteAccountForm::pressDelete()
{
    if (!m_canDelete)
        return;
    // Read once, before the form goes, and handed on without a copy kept here.
    std::optional<QString> password = m_passwordRequired ? std::optional<QString>(m_password->text()) : std::nullopt;
    // The callback is moved to a local and the member cleared before the call. A second press
    // finds no callback, and the call still works if it deletes this form.
    auto onDelete = m_onDelete;
    m_onDelete = nullptr;
    if (onDelete)
        onDelete(std::move(password));
}
