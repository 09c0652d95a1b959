#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPointer>

#include <functional>
#include <optional>

class AppTextField;
class DesignBox;
class LevelPicker;
class TextEditingController;

// The editor's fields: the name (title case, editable outside a pupil session), the e-mail (never editable)
// and, outside a pupil session, the level chips.
class EditProfileForm : public ScaledWidget {
    Q_OBJECT
public:
    EditProfileForm(TextEditingController *name, TextEditingController *email, std::optional<QString> selectedLevel,
                    const QStringList &levels, std::function<void(const QString &)> onLevel, bool canEditName, bool showLevels,
                    QWidget *parent = nullptr);
    AppTextField *nameField() const { return m_name; }
    AppTextField *emailField() const { return m_email; }
    // None while the chips are hidden.
    LevelPicker *levelPicker() const;
    void setSelectedLevel(std::optional<QString> level);
    void setPupil(bool isStudent);

private:
    DesignBox *m_box;
    AppTextField *m_name;
    AppTextField *m_email;
    QStringList m_levelList;
    std::function<void(const QString &)> m_onLevel;
    std::optional<QString> m_selected;
    QPointer<QWidget> m_levelLabel;
    QPointer<LevelPicker> m_levels;
};
