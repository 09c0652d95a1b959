/*
 * Builds the settings page: a header above a centred scrolling column that holds an audio block
 * with two switches and a legal block that opens the privacy and terms addresses. Sessions that
 * are not a student's also get an account block, whose Delete Account entry opens a modal form.
 * The audio settings, app settings, session, identity client and session-exit service all come
 * from the provider container. The screen listens to the audio notifier to keep the switches in
 * step and to the session state to add or remove the account block.
 */
#include "app/features/settings/presentation/screens/settings_screen.h"

#include "app/core/providers/app_settings_provider.h"
#include "app/core/providers/audio_settings_provider.h"
#include "app/core/providers/identity_client_provider.h"
#include "app/core/providers/session_exit_providers.h"
#include "app/core/providers/session_providers.h"
#include "app/core/providers/url_launcher_provider.h"
#include "app/core/theme/app_colors.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/guarded_zone.h"
#include "app/features/settings/presentation/widgets/delete_account_form.h"
#include "app/platform/url_launcher.h"
#include "app/shared/widgets/forms/app_text_field.h"
#include "app/shared/widgets/buttons/options_block.h"
#include "app/shared/widgets/forms/app_switch.h"
#include "app/shared/widgets/layout/centered_scroll_column.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "app/shared/widgets/modals/modal_container.h"
#include "app/shared/widgets/navigation/app_header.h"

#include <QUrl>

#include <exception>

namespace {

// Fills only title, icon and tap; callers set trailing widgets and colours themselves.
OptionBlockItem settingsOption(const QString &title, const QString &icon, std::function<void()> onTap = {})
{
    OptionBlockItem item;
    item.title = title;
    item.icon = icon;
    item.onTap = std::move(onTap);
    return item;
}

// The label also becomes the switch's accessible name, matching the row's title.
AppSwitch *settingsSwitch(bool value, const QString &label, std::function<void(bool)> onChanged)
{
    auto *control = new AppSwitch(value, std::move(onChanged));
    control->setAccessibleName(label);
    return control;
}

} // namespace

SettingsScreen::SettingsScreen(ProviderContainer &container, QWidget *parent)
    : ScaledWidget(parent), m_container(container), m_header(new AppHeader(QStringLiteral("Settings"), nullptr, nullptr, this)),
      m_page(new CenteredScrollColumn(700, 24, this))
{
    setObjectName(QStringLiteral("settingsScreen"));
    m_page->setVerticalPadding(8, 40);
    DesignBox *column = m_page->column();
    column->setDesignSpacing(20);

    std::shared_ptr<AudioSettingsNotifier> audio = m_container.read(audioSettingsNotifierProvider);
    // A snapshot taken once: the switches start from it, and later changes reach them through
    // showAudio.
    const AudioSettings flags = audio->state();
    OptionBlockItem music = settingsOption(QStringLiteral("Background Music"), QStringLiteral("music_note"));
    // The switch is made only when the block asks for its trailing widget, and the pointer is kept
    // so showAudio can update it; showAudio skips any switch that does not exist yet.
    music.trailing = [this, audio, flags] {
        m_music = settingsSwitch(flags.bgmEnabled, QStringLiteral("Background Music"), [audio](bool on) { audio->toggleBgm(on); });
        return m_music;
    };
    OptionBlockItem effects = settingsOption(QStringLiteral("Sound Effects"), QStringLiteral("volume_up"));
    effects.trailing = [this, audio, flags] {
        m_effects = settingsSwitch(flags.sfxEnabled, QStringLiteral("Sound Effects"), [audio](bool on) { audio->toggleSfx(on); });
        return m_effects;
    };
    m_audio = new OptionsBlock(QStringLiteral("AUDIO & HAPTICS"), {music, effects});
    column->addWidget(m_audio);
    // The switches move when the published flags do (a tap only asks for the change).
    connect(audio.get(), &NotifierBase::stateChanged, this, [this] { showAudio(); });

    // The addresses are read once, and the tap lambdas hold copies of them, so a later settings
    // change does not reach these rows.
    const AppSettings settings = m_container.read(appSettingsProvider);
    const QString privacy = settings.privacyPolicyUrl();
    const QString terms = settings.termsUrl();
    m_legal = new OptionsBlock(QStringLiteral("LEGAL"),
                               {settingsOption(QStringLiteral("Privacy Policy"), QStringLiteral("privacy_tip"), [this, privacy] { openLegal(privacy); }),
                                settingsOption(QStringLiteral("Terms and Conditions"), QStringLiteral("description"),
                                               [this, terms] { openLegal(terms); })});
    column->addWidget(m_legal);

    // The subscription lives in m_subscriptions; the direct call after it applies the session
    // state present when the screen is built.
    m_subscriptions.push_back(
        m_container.listen<SessionState>(sessionStateProvider, [this](const SessionState &state) { followSession(state.isStudent); }));
    followSession(m_container.read(sessionStateProvider).isStudent);
}

SettingsScreen::~SettingsScreen()
{
    // While a delete form is still held, the screen removes the modal as it goes.
    if (m_form)
        ContextExtensions::removeModal();
}

void SettingsScreen::showAudio()
{
    std::shared_ptr<AudioSettingsNotifier> audio = m_container.read(audioSettingsNotifierProvider);
    if (m_music)
        m_music->setValue(audio->state().bgmEnabled);
    if (m_effects)
        m_effects->setValue(audio->state().sfxEnabled);
}

void SettingsScreen::followSession(bool isStudent)
{
    // Students get no account block; deleting through the guarded pointer's data removes the
    // block, and does nothing when there is none.
    if (isStudent) {
        delete m_account.data();
        return;
    }
    // Once built, further non-student states add no second block.
    if (m_account)
        return;
    OptionBlockItem remove = settingsOption(QStringLiteral("Delete Account"), QStringLiteral("delete"), [this] { openDeleteForm(); });
    remove.textColor = AppColors::red();
    remove.iconColor = AppColors::red();
    m_account = new OptionsBlock(QStringLiteral("ACCOUNT"), {remove});
    m_page->column()->addWidget(m_account);
}

void SettingsScreen::openLegal(const QString &address)
{
    std::shared_ptr<UrlLauncher> launcher = m_container.read(urlLauncherProvider);
    try {
        if (!launcher->openUrl(QUrl(address)))
            AppLogger::d(QStringLiteral("Could not launch ") + address);
    } catch (const std::exception &error) {
        AppLogger::d(QStringLiteral("Exception while launching ") + address + QStringLiteral(": ") + QString::fromUtf8(error.what()));
    }
}

void SettingsScreen::openDeleteForm()
{
    // No new form opens while a deletion is running.
    if (m_deleting)
        return;
    std::shared_ptr<IdentityClient> identity = m_container.read(identityClientProvider);
    const std::optional<IdentityUser> user = identity ? identity->currentUser() : std::nullopt;
    // A password is asked for only when the current user has the "password" provider; with no
    // identity client or no user, none is asked for.
    const bool passwordRequired = user && user->providerIds.contains(QStringLiteral("password"));
    // The confirm callback can run after the screen is gone, so it holds a guarded pointer and
    // starts the deletion only if the screen still exists, after closing the modal.
    QPointer<SettingsScreen> self(this);
    auto *form = new DeleteAccountForm(
        passwordRequired, [] { ContextExtensions::removeModal(); },
        [self](std::optional<QString> password) {
            ContextExtensions::removeModal();
            if (self)
                self->deleteAccount(std::move(password));
        });
    // Cancel, the card's dismiss and confirm each remove the modal.
    auto *card = new ModalContainer(form, true, [] { ContextExtensions::removeModal(); });
    m_form = form;
    ContextExtensions::showModal(this, card, ModalAlignment::center, true);
    // Focus goes to the password field when the form has one.
    if (form->passwordField())
        form->passwordField()->setFocus(Qt::OtherFocusReason);
}

void SettingsScreen::deleteAccount(std::optional<QString> password)
{
    if (m_deleting)
        return;
    // Busy before anything is awaited: a second Delete, or the form opened again, finds the flag set.
    m_deleting = true;
    QPointer<SettingsScreen> self(this);
    std::shared_ptr<SessionExit> exit = m_container.read(sessionExitProvider);
    QCoro::Task<bool> deleting = exit->deleteAccount(QPointer<QWidget>(this), std::move(password));
    // The task is moved into a shared_ptr so the lambda can hold it; the coroutine waits for it,
    // then clears the busy flag only if the screen still exists.
    spawnGuarded([self, deleting = std::make_shared<QCoro::Task<bool>>(std::move(deleting))]() -> QCoro::Task<void> {
        co_await std::move(*deleting);
        if (self)
            self->m_deleting = false;
    });
}

void SettingsScreen::placeChildren()
{
    // The header takes its preferred height at the top, and the page fills the rest of the height
    // below it.
    const int headerH = m_header->sizeHint().height();
    m_header->setGeometry(0, 0, width(), headerH);
    m_page->setGeometry(0, headerH, width(), height() - headerH);
}

OptionsBlock *SettingsScreen::accountSection() const { return m_account; }

DeleteAccountForm *SettingsScreen::deleteForm() const { return m_form; }
