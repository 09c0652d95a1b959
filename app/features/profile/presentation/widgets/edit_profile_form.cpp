/*
 * Builds the profile editor's column of labelled fields in a DesignBox: a title-cased name field
 * bound to the given controller, a disabled e-mail field, and optionally a level picker. setPupil
 * adds or removes the level label and picker at the end of the column. The chosen level is kept in
 * m_selected, so a picker built later starts with it.
 */
#include "app/features/profile/presentation/widgets/edit_profile_form.h"

#include "app/core/utils/title_case_text_input_formatter.h"
#include "app/shared/widgets/forms/app_text_field.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/onboarding/level_picker.h"
#include "app/shared/widgets/typography/app_text.h"

namespace {

AppText *editFormLabel(const QString &text)
{
    auto *label = new AppText(text, AppTextVariant::titleSmall);
    label->setFontWeight(700);
    return label;
}

} // namespace

EditProfileForm::EditProfileForm(TextEditingController *name, TextEditingController *email, std::optional<QString> selectedLevel,
                                 const QStringList &levels, std::function<void(const QString &)> onLevel, bool canEditName,
                                 bool showLevels, QWidget *parent)
    : ScaledWidget(parent), m_levelList(levels), m_onLevel(std::move(onLevel)), m_selected(std::move(selectedLevel))
{
    m_box = new DesignBox(QBoxLayout::TopToBottom, this);
    m_box->setDesignSpacing(8);
    m_box->addWidget(editFormLabel(QStringLiteral("Full Name")));
    AppTextField::Config nameConfig;
    nameConfig.hint = QStringLiteral("e.g. Ada Lovelace");
    nameConfig.controller = name;
    nameConfig.keyboardType = AppTextField::KeyboardType::name;
    nameConfig.textCapitalization = AppTextField::TextCapitalization::words;
    nameConfig.inputFormatters = {TextInputFormatters::of(TitleCaseTextInputFormatter())};
    nameConfig.enabled = canEditName;
    nameConfig.accessibleName = QStringLiteral("Full Name");
    m_name = new AppTextField(nameConfig);
    m_box->addWidget(m_name);
    m_box->addDesignSpacing(8);
    m_box->addWidget(editFormLabel(QStringLiteral("Email Address")));
    AppTextField::Config emailConfig;
    emailConfig.hint = QStringLiteral("Enter your email");
    emailConfig.controller = email;
    emailConfig.keyboardType = AppTextField::KeyboardType::emailAddress;
    emailConfig.enabled = false;
    emailConfig.accessibleName = QStringLiteral("Email Address");
    m_email = new AppTextField(emailConfig);
    m_box->addWidget(m_email);
    // setPupil also sets the name field from the pupil flag, so the next line reapplies
    // canEditName; swapping the two would let showLevels decide whether the name is editable.
    setPupil(!showLevels);
    m_name->setFieldEnabled(canEditName);
}

void EditProfileForm::setSelectedLevel(std::optional<QString> level)
{
    m_selected = std::move(level);
    if (m_levels)
        m_levels->setSelected(m_selected);
}

void EditProfileForm::setPupil(bool isStudent)
{
    m_name->setFieldEnabled(!isStudent);
    if (isStudent) {
        // Deleting through the guarded pointers removes the widgets from the layout and leaves
        // both pointers null, so a later call with false builds them again. When the widgets are
        // already gone, both deletes do nothing.
        delete m_levelLabel.data();
        delete m_levels.data();
        return;
    }
    // The picker is already shown, and returning here keeps a second one from being added.
    if (m_levels)
        return;
    m_box->addDesignSpacing(8);
    m_levelLabel = editFormLabel(QStringLiteral("Current Level"));
    m_box->addWidget(m_levelLabel);
    m_levels = new LevelPicker(m_levelList, m_selected, m_onLevel);
    m_box->addWidget(m_levels);
}

LevelPicker *EditProfileForm::levelPicker() const { return m_levels; }
