#pragma once

#include "app/core/session/institution_info.h"
#include "app/shared/widgets/layout/scaled_widget.h"

class TextLinkButton;
class InstitutionBadge;

// The chosen school: "Choose your school" without one; the school's badge with "Change school" (unless the
// school is fixed) with one. Both buttons run the card's action.
class SelectedSchoolCard : public ScaledWidget {
    Q_OBJECT
public:
    explicit SelectedSchoolCard(QWidget *parent = nullptr);
    void setSchool(const std::optional<InstitutionInfo> &school, bool schoolLocked);
    // None disables the buttons.
    void setAction(std::function<void()> action);
    // The button that takes the focus: "Choose your school" or "Change school"; null when there is none.
    TextLinkButton *button() const;
    TextLinkButton *chooseButton() const { return m_choose; }
    TextLinkButton *changeButton() const { return m_change; }
    InstitutionBadge *badge() const { return m_badge; }

private:
    TextLinkButton *m_choose;
    TextLinkButton *m_change;
    InstitutionBadge *m_badge = nullptr;
    std::optional<InstitutionInfo> m_school;
    bool m_locked = false;
    std::function<void()> m_action;
    void apply();
};
