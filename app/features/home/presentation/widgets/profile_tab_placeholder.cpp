/*
 * Shows the Profile tab's heading, with a drawer menu button in front of it only when the width
 * class at construction is small tablet. resizeEvent places both by hand: the button at its
 * preferred size, then the title filling the rest of the row.
 */
#include "app/features/home/presentation/widgets/profile_tab_placeholder.h"

#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/navigation/app_header_button.h"
#include "app/shared/widgets/typography/app_text.h"

ProfileTabPlaceholder::ProfileTabPlaceholder(std::function<void()> openDrawer, QWidget *parent) : ScaledWidget(parent)
{
    if (ResponsiveLayout::isSmallTablet(this)) {
        auto *menu = new AppHeaderButton(QStringLiteral("menu"), std::move(openDrawer), Qt::black, this);
        menu->setAccessibleName(QStringLiteral("Menu"));
        m_menu = menu;
    }
    auto *title = new AppText(QStringLiteral("Profile"), AppTextVariant::headlineMedium, this);
    title->setFontWeight(800);
    m_title = title;
}

// The title starts 24 units in, or 16 units after the button. Its width never goes below 0 on a
// very narrow widget.
void ProfileTabPlaceholder::resizeEvent(QResizeEvent *)
{
    int x = px(24);
    if (m_menu) {
        const QSize s = m_menu->sizeHint();
        m_menu->setGeometry(x, px(24), s.width(), s.height());
        x += s.width() + px(16);
    }
    const QSize t = m_title->sizeHint();
    m_title->setGeometry(x, px(30), std::max(0, width() - x - px(24)), t.height());
}
