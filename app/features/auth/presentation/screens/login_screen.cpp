/*
 * Assembles the login page and keeps three inputs in step: the classroom workstation setting from
 * the container, the school-preferred flag and the tab picked by hand. Each change updates a field
 * and calls render(), which derives the spinner, tab bar, subtitle and visible view from those
 * fields alone. The controller's busy state separately drives an input blocker over the screen.
 */
#include "app/features/auth/presentation/screens/login_screen.h"

#include "app/core/providers/provider_container.h"
#include "app/core/theme/app_theme.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/auth/presentation/screens/personal_login_view.h"
#include "app/features/auth/presentation/widgets/auth_page.h"
#include "app/features/auth/presentation/widgets/input_blocker.h"
#include "app/features/auth/presentation/widgets/login_tab_bar.h"
#include "app/core/providers/classroom_workstation_provider.h"
#include "app/shared/widgets/animations/circular_progress.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/modals/snack_bar_messenger.h"

namespace {
const QString schoolSubtitle = QStringLiteral("Sign in with your school, username and PIN.");
const QString personalSubtitle =
    QStringLiteral("Stay connected by signing in with your email\nand password to access your account.");
} // namespace

LoginScreen::LoginScreen(ProviderContainer &container, Inputs inputs, QWidget *parent)
    : ScaledWidget(parent), m_container(container), m_inputs(std::move(inputs)), m_page(new AuthPage),
      m_header(new AuthHeader(QStringLiteral("Welcome Back"), personalSubtitle)),
      m_tabs(new LoginTabBar([this](int index) { pickTab(index); })),
      m_personal(new PersonalLoginView(m_inputs.controller, m_inputs.googleAvailable,
                                       PersonalLoginView::Navigation{m_inputs.toSignUp, m_inputs.toForgotPassword})),
      m_spinner(new CircularProgress(32, 3, theme().primaryColor)), m_blocker(new InputBlocker(this))
{
    // The school view exists only when a builder was given; the QPointer clears if the view is
    // deleted, so later checks of m_school stay valid.
    if (m_inputs.schoolView)
        m_school = m_inputs.schoolView();
    if (m_school)
        m_school->setObjectName(QStringLiteral("login-school-slot"));
    DesignBox *column = m_page->column();
    column->addWidget(m_header);
    column->addWidget(m_tabs);
    SnackBarMessenger::keepClear(m_tabs); // a failed sign-in's message leaves the tabs in sight too
    column->addDesignSpacing(20);
    if (m_school)
        column->addWidget(m_school, 1);
    column->addWidget(m_personal, 1);
    auto *box = new DesignBox(QBoxLayout::TopToBottom, this);
    box->addWidget(m_spinner, 0, Qt::AlignCenter);
    box->addWidget(m_page, 1);

    // Without a preferred-flag provider the screen starts on the personal tab and never switches
    // by itself.
    if (m_inputs.schoolPreferred) {
        m_preferred = container.read(*m_inputs.schoolPreferred);
        m_preferredSubscription = container.listen<bool>(*m_inputs.schoolPreferred, [this](const bool &v) { onPreferred(v); });
    }
    m_tab = m_preferred ? schoolTab : personalTab;
    m_settingSubscription = container.listen<ClassroomWorkstationSetting>(
        classroomWorkstationProvider,
        [this](const ClassroomWorkstationSetting &s) {
            m_setting = s;
            render();
        },
        true);
    // Blocking is set from isBusy() on every controller state change.
    connect(m_inputs.controller.get(), &NotifierBase::stateChanged, this, [this]() {
        m_blocker->setBlocking(m_inputs.controller->isBusy());
    });
    render();
}

LoginScreen::~LoginScreen() = default;

bool LoginScreen::isInputBlocked() const { return m_blocker->isBlocking(); }

// A workstation shows the school view whatever tab is current.
bool LoginScreen::isSchoolShown() const { return m_setting.isWorkstation || m_tab == schoolTab; }

void LoginScreen::pickTab(int index)
{
    m_pickedByHand = true;
    m_tab = index;
    render();
}

void LoginScreen::onPreferred(bool preferred)
{
    // Only a change from false to true counts; staying true, or turning false, leaves the tab
    // alone.
    const bool becamePreferred = preferred && !m_preferred;
    m_preferred = preferred;
    // A tab picked by hand wins over every later preference change for the screen's life.
    if (becamePreferred && !m_pickedByHand) {
        m_tab = schoolTab;
        render();
    }
}

void LoginScreen::render()
{
    m_spinner->setVisible(m_setting.isLoading);
    m_page->setVisible(!m_setting.isLoading);
    // While the setting loads nothing else is updated; the next setting change renders again.
    if (m_setting.isLoading)
        return;
    const bool school = isSchoolShown();
    // On a workstation the tabs are hidden, so the personal view cannot be reached.
    m_tabs->setVisible(!m_setting.isWorkstation);
    m_tabs->setCurrent(m_tab);
    m_header->setSubtitle(school ? schoolSubtitle : personalSubtitle);
    if (m_school)
        m_school->setVisible(school);
    m_personal->setVisible(!school);
}
