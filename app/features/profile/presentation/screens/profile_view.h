#pragma once

#include "app/core/providers/provider_container.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPointer>

#include <functional>
#include <vector>

class AppHeaderButton;
class CenteredScrollColumn;
class LogoutButton;
class OptionsBlock;
class UserProfileCard;

// The home shell's profile tab: the learner's card, the activity and preference groups and the logout button.
// It keeps no state of its own; the user, the session kind and the streak row are followed.
class ProfileView : public ScaledWidget {
    Q_OBJECT
public:
    ProfileView(ProviderContainer &container, std::function<void()> openDrawer, QWidget *parent = nullptr);
    ~ProfileView() override;

    UserProfileCard *card() const { return m_card; }
    OptionsBlock *activitySection() const;
    OptionsBlock *preferencesSection() const { return m_preferences; }
    LogoutButton *logoutButton() const { return m_logout; }
    AppHeaderButton *menuButton() const;
    void logout();

protected:
    void scaleChanged() override;

private:
    ProviderContainer &m_container;
    std::function<void()> m_openDrawer;
    CenteredScrollColumn *m_page;
    UserProfileCard *m_card;
    QPointer<OptionsBlock> m_activity;
    OptionsBlock *m_preferences;
    LogoutButton *m_logout;
    QPointer<AppHeaderButton> m_menu;
    bool m_isStudent = false;
    void refresh();
    void rebuildActivity();
    void push(const QString &location);
    void placeChildren() override;
    std::vector<Subscription> m_subscriptions;
};
