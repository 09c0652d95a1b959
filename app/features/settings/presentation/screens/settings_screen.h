/*
 * Declares the settings screen, a scaled widget built over the provider container that holds an
 * app header, a centred scroll column, option blocks for audio, legal pages and the account, and
 * an optional delete-account form. The accessors hand out these children. placeChildren lays them
 * out, and the private helpers react to the session kind, open legal addresses and carry out a
 * deletion with the password the form hands over.
 */
#pragma once

#include "app/core/providers/provider_container.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPointer>

#include <optional>
#include <vector>

class AppHeader;
class AppSwitch;
class CenteredScrollColumn;
class DeleteAccountForm;
class OptionsBlock;

// "/settings": the audio switches, the legal pages and, for personal accounts, deleting the account.
class SettingsScreen : public ScaledWidget {
    Q_OBJECT
public:
    explicit SettingsScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~SettingsScreen() override;

    AppHeader *header() const { return m_header; }
    AppSwitch *musicSwitch() const { return m_music; }
    AppSwitch *effectsSwitch() const { return m_effects; }
    OptionsBlock *legalSection() const { return m_legal; }
    // None in a pupil session.
    OptionsBlock *accountSection() const;
    // The open delete form, if any.
    DeleteAccountForm *deleteForm() const;
    void openDeleteForm();

protected:
    void placeChildren() override;

private:
    // A reference, so the container must outlive the screen.
    ProviderContainer &m_container;
    AppHeader *m_header;
    CenteredScrollColumn *m_page;
    // Null until the audio switches are created.
    AppSwitch *m_music = nullptr;
    AppSwitch *m_effects = nullptr;
    OptionsBlock *m_audio;
    OptionsBlock *m_legal;
    // QPointer reads as null once the pointed-to widget is deleted, so the account section and the
    // form can go away without leaving dangling pointers here.
    QPointer<OptionsBlock> m_account;
    QPointer<DeleteAccountForm> m_form;
    bool m_deleting = false;
    void showAudio();
    void followSession(bool isStudent);
    void openLegal(const QString &address);
    void deleteAccount(std::optional<QString> password);
    std::vector<Subscription> m_subscriptions;
};
