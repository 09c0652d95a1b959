#pragma once

#include "app/features/auth/presentation/utils/registration_prefill.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <functional>
#include <memory>
#include <optional>

class AppTextField;
class AuthFormFocus;
class AuthPrimaryButton;
class InputBlocker;
class LevelPicker;
class RegistrationController;
class RegistrationHeader;
class TextEditingController;

// "/register-info": the learner's name (unless the account already has one of 4 characters or more) and
// level. "Continue" saves both; the session then moves on to the avatar step.
class RegistrationBasicInfoScreen : public ScaledWidget {
    Q_OBJECT
public:
    static inline const QStringList levels{QStringLiteral("Novice"), QStringLiteral("Apprentice"),
                                           QStringLiteral("Challenger"), QStringLiteral("Master")};
    // Back with no previous screen: the loading dialog around the sign-out.
    using SignOut = std::function<void(QWidget *context)>;

    RegistrationBasicInfoScreen(std::shared_ptr<RegistrationController> controller, NamePrefill prefill,
                                std::function<bool()> back, SignOut signOut, QWidget *parent = nullptr);

    AppTextField *nameField() const { return m_nameField; }
    bool isNameShown() const { return !m_prefill.fromAccount; }
    LevelPicker *levelPicker() const { return m_levels; }
    AuthPrimaryButton *continueButton() const { return m_continue; }
    RegistrationHeader *header() const { return m_header; }
    std::optional<QString> selectedLevel() const { return m_level; }
    void selectLevel(const QString &level);
    void submit();

private:
    std::shared_ptr<RegistrationController> m_controller;
    NamePrefill m_prefill;
    std::function<bool()> m_back;
    SignOut m_signOut;
    TextEditingController *m_name;
    RegistrationHeader *m_header;
    AppTextField *m_nameField;
    LevelPicker *m_levels;
    AuthPrimaryButton *m_continue;
    InputBlocker *m_blocker;
    std::optional<QString> m_level;
    bool m_busy = false;
    AuthFormFocus *m_focus;
    void render();
    void goBack();
};
