#pragma once

#include "app/core/providers/async_value.h"
#include "app/core/session/session_state.h"
#include "app/features/school_auth/domain/models/student_sign_in_state.h"
#include "app/features/school_auth/presentation/widgets/lockout_notice.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPointer>

#include <memory>

class AppTextField;
class CircularProgress;
class ProviderContainer;
class SelectedSchoolCard;
class SessionLifecycleService;
class SignInBanner;
class SignInButton;
class SignInFooter;
class StudentSignInController;
class TimerFactory;

// The School tab of the login screen: the school (chosen in the search sheet, or fixed on a classroom
// workstation), username and PIN, the lock countdown and the error of the last attempt. It never navigates:
// the router follows the session.
class StudentSignInView : public ScaledWidget {
    Q_OBJECT
public:
    using State = AsyncValue<StudentSignInState>;

    StudentSignInView(ProviderContainer &container, std::shared_ptr<StudentSignInController> controller,
                      QWidget *parent = nullptr);
    ~StudentSignInView() override;

    bool isBusy() const;
    bool canSubmit() const;
    bool isSearchOpen() const { return m_searchOpen; }
    // The submit of the button and of Enter in the PIN field.
    void submit();
    void openSearch();

    SelectedSchoolCard *schoolCard() const { return m_card; }
    AppTextField *usernameField() const { return m_username; }
    AppTextField *pinField() const { return m_pin; }
    SignInButton *signInButton() const { return m_button; }
    SignInBanner *endNotice() const { return m_notice; }
    SignInBanner *errorBanner() const { return m_error; }
    LockoutNotice *lockoutNotice() const { return m_lockout; }
    SignInFooter *footer() const { return m_footer; }
    CircularProgress *spinner() const { return m_spinner; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    ProviderContainer &m_container;
    std::shared_ptr<StudentSignInController> m_controller;
    std::shared_ptr<SessionLifecycleService> m_session;
    std::shared_ptr<TimerFactory> m_timers;
    CircularProgress *m_spinner;
    QWidget *m_form;
    QWidget *m_column;
    SignInBanner *m_notice;
    SelectedSchoolCard *m_card;
    AppTextField *m_username;
    AppTextField *m_pin;
    QPointer<LockoutNotice> m_lockout;
    SignInBanner *m_error;
    SignInButton *m_button;
    SignInFooter *m_footer;
    bool m_hideNotice = false;
    bool m_searchOpen = false;
    bool m_firstShown = false;
    bool m_firstFrameDone = false;
    State m_last;

    const StudentSignInState *form() const;
    void onState(const State &previous, const State &next);
    void onSessionChanged();
    void render();
    void changeSchool();
    void afterFrame(std::function<void()> callback);
    void onPinDone();
};
