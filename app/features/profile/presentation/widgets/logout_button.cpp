/*
 * Builds a full-width pressable "Logout" row: an icon and a bold label, centred by stretches on
 * both sides and drawn in the logout colours. The row has a red edge shadow and hover feedback,
 * and a tap runs the given callback.
 */
#include "app/features/profile/presentation/widgets/logout_button.h"

#include "app/features/profile/presentation/widgets/profile_palette.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

LogoutButton::LogoutButton(std::function<void()> onTap, QWidget *parent)
    : AppPressedContainer(new QWidget, ProfilePalette::logoutGround(), parent)
{
    auto *row = new DesignBox(QBoxLayout::LeftToRight, child());
    row->setDesignMargins(16, 16, 16, 16);
    row->setDesignSpacing(8);
    row->addStretch(1);
    row->addWidget(new AppIcon(QStringLiteral("logout"), 22, ProfilePalette::logoutText()), 0, Qt::AlignVCenter);
    auto *label = new AppText(QStringLiteral("Logout"), AppTextVariant::titleMedium);
    label->setFontWeight(800);
    label->setColor(ProfilePalette::logoutText());
    row->addWidget(label, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // The inner widget lets mouse events through, so presses reach the container, which owns the
    // tap and the pressed look.
    child()->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QStringLiteral("Logout"));
    setShadowColor(ProfilePalette::logoutEdge());
    setEnableHover(true);
    setOnTap(std::move(onTap));
}
