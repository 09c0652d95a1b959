#pragma once

#include "app/core/utils/subscription.h"
#include "app/core/session/classroom_workstation_setting.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPointer>

#include <functional>
#include <memory>

class AuthController;
class AuthHeader;
class AuthPage;
class CircularProgress;
class InputBlocker;
class LoginTabBar;
class PersonalLoginView;
class ProviderContainer;
template <typename T>
class Provider;

// "/login": the Personal and School tabs (only the School view on a classroom workstation, and only a
// spinner while that setting is read). The School tab is taken by itself when a school becomes preferred,
// until the learner picks a tab by hand. Takes no input while a personal sign-in runs.
class LoginScreen : public ScaledWidget {
    Q_OBJECT
public:
    struct Inputs {
        std::shared_ptr<AuthController> controller;
        // Builds the School tab's view (kept for the screen's life).
        std::function<QWidget *()> schoolView;
        // Whether the School tab is preferred (a school is already chosen).
        const Provider<bool> *schoolPreferred = nullptr;
        bool googleAvailable = false;
        std::function<void()> toSignUp;
        std::function<void()> toForgotPassword;
    };
    static constexpr int personalTab = 0;
    static constexpr int schoolTab = 1;

    LoginScreen(ProviderContainer &container, Inputs inputs, QWidget *parent = nullptr);
    ~LoginScreen() override;

    int currentTab() const { return m_tab; }
    bool pickedByHand() const { return m_pickedByHand; }
    void pickTab(int index);
    bool isSchoolShown() const;
    LoginTabBar *tabBar() const { return m_tabs; }
    AuthHeader *header() const { return m_header; }
    PersonalLoginView *personalView() const { return m_personal; }
    QWidget *schoolView() const { return m_school; }
    CircularProgress *spinner() const { return m_spinner; }
    bool isInputBlocked() const;

private:
    ProviderContainer &m_container;
    Inputs m_inputs;
    ClassroomWorkstationSetting m_setting;
    bool m_preferred = false;
    int m_tab = personalTab;
    bool m_pickedByHand = false;
    AuthPage *m_page;
    AuthHeader *m_header;
    LoginTabBar *m_tabs;
    PersonalLoginView *m_personal;
    QPointer<QWidget> m_school;
    CircularProgress *m_spinner;
    InputBlocker *m_blocker;
    Subscription m_settingSubscription;
    Subscription m_preferredSubscription;
    void render();
    void onPreferred(bool preferred);
};
