/*
 * Shows an outlined "Choose your school" button until a school is set, then that school's badge
 * with a "Change school" link, which stays hidden while the school is locked. setSchool stores the
 * school and the lock and rebuilds the badge only when it must. Every setter ends in apply(),
 * which sets both buttons' visibility and gives both the same action.
 */
#include "app/core/theme/app_theme.h"
#include "app/features/school_auth/presentation/widgets/selected_school_card.h"

#include "app/shared/widgets/buttons/text_link_button.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/onboarding/institution_badge.h"

SelectedSchoolCard::SelectedSchoolCard(QWidget *parent)
    : ScaledWidget(parent), m_choose(new TextLinkButton(QStringLiteral("Choose your school"), {})),
      m_change(new TextLinkButton(QStringLiteral("Change school"), {}))
{
    m_choose->setIcon(QStringLiteral("search"));
    m_choose->setOutlined(true);
    auto *box = new DesignBox(QBoxLayout::TopToBottom, this);
    box->setDesignMargins(0, 0, 0, 16);
    box->addWidget(m_choose);
    box->addWidget(m_change, 0, Qt::AlignLeft);
    apply();
}

TextLinkButton *SelectedSchoolCard::button() const
{
    if (!m_school)
        return m_choose;
    return m_locked ? nullptr : m_change;
}

void SelectedSchoolCard::setSchool(const std::optional<InstitutionInfo> &school, bool schoolLocked)
{
    // True when there is no badge yet, when either the old or the new school is missing, or when
    // the names differ; a school with the same name keeps its badge.
    const bool badgeChanged = !m_badge || !m_school || !school || m_school->name != school->name;
    m_school = school;
    m_locked = schoolLocked;
    if (badgeChanged) {
        delete m_badge;
        m_badge = nullptr;
        if (school) {
            m_badge = new InstitutionBadge(school->name, std::nullopt, false);
            // Index 1 places the badge after the choose button (index 0) and before the change
            // link.
            static_cast<QBoxLayout *>(layout())->insertWidget(1, m_badge);
            // Read where it is drawn: before "Change school", not after it as it was made later.
            m_badge->stackUnder(m_change);
        }
    }
    apply();
}

void SelectedSchoolCard::setAction(std::function<void()> action)
{
    m_action = std::move(action);
    apply();
}

void SelectedSchoolCard::apply()
{
    m_choose->setVisible(!m_school);
    m_change->setVisible(m_school && !m_locked);
    m_choose->setAction(m_action);
    m_change->setAction(m_action);
}
