/*
 * Collects the learner's full name and level before the avatar step. nameFieldFor builds a
 * title-casing name field with its own length message. The constructor stacks the intro, the name
 * block (hidden when the name comes from the account), the level picker and Continue in a
 * width-limited column. That column sits in a scroll area under the header. render() enables
 * Continue only for a name of at least 4 trimmed characters plus a chosen level while idle, and it
 * blocks input while busy. submit() saves through the controller in a guarded coroutine and clears
 * the busy state afterwards.
 */
#include "app/features/auth/presentation/screens/registration_basic_info_screen.h"

#include "app/core/utils/guarded_zone.h"
#include "app/core/utils/title_case_text_input_formatter.h"
#include "app/core/utils/text_input_formatters.h"
#include "app/features/auth/presentation/controllers/registration_controller.h"
#include "app/features/auth/presentation/widgets/auth_error_snack.h"
#include "app/features/auth/presentation/widgets/auth_form_focus.h"
#include "app/features/auth/presentation/widgets/auth_primary_button.h"
#include "app/features/auth/presentation/widgets/enter_key_chain.h"
#include "app/features/auth/presentation/widgets/input_blocker.h"
#include "app/shared/widgets/layout/page_scroll.h"
#include "app/shared/widgets/forms/app_labeled_field.h"
#include "app/shared/widgets/forms/app_text_field.h"
#include "app/shared/widgets/forms/text_editing_controller.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/onboarding/level_picker.h"
#include "app/shared/widgets/onboarding/onboarding_theme.h"
#include "app/shared/widgets/onboarding/registration_header.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPointer>
#include <QScrollArea>

namespace {

AppTextField *nameFieldFor(TextEditingController *controller)
{
    AppTextField::Config config;
    config.hint = QStringLiteral("e.g. Alex Morgan");
    config.controller = controller;
    config.keyboardType = AppTextField::KeyboardType::name;
    config.textCapitalization = AppTextField::TextCapitalization::words;
    // Text is title-cased as it is entered, before the validator or controller sees it.
    config.inputFormatters = {TextInputFormatters::of(TitleCaseTextInputFormatter())};
    config.validator = [](const QString &text) -> std::optional<QString> {
        const qsizetype n = text.trimmed().size();
        // Only 1 to 3 trimmed characters get the message: "Al" is flagged, while an empty field
        // shows nothing here; Continue still stays off until render() sees at least 4.
        if (n >= 1 && n <= 3)
            return QStringLiteral("Name must be more than 3 characters");
        return std::nullopt;
    };
    // Validation messages wait until the user has interacted with the field.
    config.autovalidateMode = AppTextField::AutovalidateMode::onUserInteraction;
    return new AppTextField(config);
}

} // namespace

// m_name can read m_prefill.text because m_prefill is declared, and so initialised, before m_name.
RegistrationBasicInfoScreen::RegistrationBasicInfoScreen(std::shared_ptr<RegistrationController> controller,
                                                         NamePrefill prefill, std::function<bool()> back,
                                                         SignOut signOut, QWidget *parent)
    : ScaledWidget(parent), m_controller(std::move(controller)), m_prefill(std::move(prefill)), m_back(std::move(back)),
      m_signOut(std::move(signOut)), m_name(new TextEditingController(m_prefill.text, this)),
      m_header(new RegistrationHeader(QStringLiteral("Complete your Profile"), [this]() { goBack(); })),
      m_nameField(nameFieldFor(m_name)),
      m_levels(new LevelPicker(levels, std::nullopt, [this](const QString &level) { selectLevel(level); })),
      m_continue(new AuthPrimaryButton(QStringLiteral("Continue"))), m_blocker(new InputBlocker(this)),
      m_focus(new AuthFormFocus(this,
                                [this]() -> QWidget * {
                                    // The focus target is the name editor when it is shown, else
                                    // the first level chip, or none when the picker has no chips.
                                    if (isNameShown())
                                        return m_nameField->editor();
                                    return m_levels->chips().isEmpty() ? nullptr : m_levels->chips().first();
                                }))
{
    auto *column = new QWidget;
    auto *box = new DesignBox(QBoxLayout::TopToBottom, column);
    box->setDesignMargins(24, 16, 24, 24);
    auto *intro = new AppText(QStringLiteral("Tell us a bit about yourself so we can\npersonalize your experience."),
                              AppTextVariant::bodyLarge);
    intro->setColor(OnboardingTheme::standard().grey600);
    box->addWidget(intro);
    box->addDesignSpacing(24);
    auto *nameBlock = new AppLabeledField(QStringLiteral("Full Name"), m_nameField);
    box->addWidget(nameBlock);
    // Hiding the block does not clear m_name, so an account name still counts toward readiness and
    // is what submit() sends.
    nameBlock->setVisible(!m_prefill.fromAccount);
    box->addDesignSpacing(24);
    auto *levelLabel = new AppText(QStringLiteral("Current Level"), AppTextVariant::bodyLarge);
    levelLabel->setFontWeight(500);
    box->addWidget(levelLabel);
    box->addDesignSpacing(8);
    box->addWidget(m_levels);
    box->addStretch(1);
    box->addDesignSpacing(24);
    box->addWidget(m_continue);

    auto *page = new QWidget;
    auto *pageBox = new DesignBox(QBoxLayout::TopToBottom, page);
    pageBox->addWidget(column, 1, Qt::AlignHCenter);
    // The column is limited to between px(320) and px(500) wide and stays centred by the
    // AlignHCenter above.
    column->setMaximumWidth(px(500));
    column->setMinimumWidth(px(320));
    auto *scroll = new QScrollArea;
    scroll->setWidget(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    setUpPageScroll(scroll);
    // Both backgrounds are left unfilled so the screen behind shows through the scroll area.
    scroll->viewport()->setAutoFillBackground(false);
    page->setAutoFillBackground(false);
    auto *outer = new DesignBox(QBoxLayout::TopToBottom, this);
    outer->addWidget(m_header);
    outer->addWidget(scroll, 1);

    // The chain has only the name editor, so Enter there presses Continue directly.
    new EnterKeyChain({m_nameField->editor()}, [this]() { m_continue->press(); }, this);
    // Only name edits need this connection; level changes re-render inside selectLevel, and busy
    // is the screen's own flag.
    connect(m_name, &TextEditingController::valueChanged, this, [this]() { render(); });
    showEachNewError(this, m_controller.get());
    render();
}

void RegistrationBasicInfoScreen::selectLevel(const QString &level)
{
    m_level = level;
    m_levels->setSelected(level);
    render();
}

void RegistrationBasicInfoScreen::render()
{
    // For example, "  Sam  " trims to 3 characters and keeps Continue off, while "Sam J" with a
    // level chosen turns it on.
    const bool ready = m_name->text().trimmed().size() >= 4 && m_level && !m_busy;
    m_continue->setAction(ready ? std::function<void()>([this]() { submit(); }) : std::function<void()>());
    // The blocker stops input on the form during the save, so neither the name nor the level
    // changes mid-request.
    m_blocker->setBlocking(m_busy);
}

void RegistrationBasicInfoScreen::submit()
{
    // Guards direct calls and Enter presses made while Continue has no action.
    if (!m_continue->isActionEnabled())
        return;
    m_focus->releaseForSubmit();
    const QString name = m_name->text().trimmed();
    // m_level is always set here, because Continue only gets an action when a level has been
    // chosen.
    const QString level = *m_level;
    m_busy = true;
    render();
    QPointer<RegistrationBasicInfoScreen> self(this);
    std::shared_ptr<RegistrationController> controller = m_controller;
    spawnGuarded([self, controller, name, level]() -> QCoro::Task<void> {
        QCoro::Task<bool> saving = controller->saveBasicInfo(name, level);
        // The returned bool is not used; failures reach the user through showEachNewError, and the
        // busy state clears either way.
        co_await std::move(saving);
        if (!self)
            co_return;
        self->m_busy = false;
        self->render();
    });
}

void RegistrationBasicInfoScreen::goBack()
{
    // A true from m_back means it navigated; without a previous screen the sign-out callback gets
    // this screen as its context.
    if (m_back && m_back())
        return;
    if (m_signOut)
        m_signOut(this);
}
