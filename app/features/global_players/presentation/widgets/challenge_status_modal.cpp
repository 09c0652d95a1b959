/*
 * Shows the sender a notice that a challenge ended without a match. title() and text() turn a
 * status string into wording, and any status other than "timeout" or "aborted" reads as declined.
 * The constructor stacks an icon, the title, the message and "Got it" in the frame's column.
 * show() pushes the notice as a dialog route and wires "Got it" to remove that exact route before
 * running `dismissed`.
 */
#include "app/features/global_players/presentation/widgets/challenge_status_modal.h"

#include "app/core/theme/app_colors.h"
#include "app/shared/widgets/accessibility/kit_accessibility.h"
#include "app/shared/widgets/buttons/app_button.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPointer>

QString ChallengeStatusModal::title(const QString &status)
{
    if (status == QStringLiteral("timeout"))
        return QStringLiteral("Challenge Expired");
    if (status == QStringLiteral("aborted"))
        return QStringLiteral("Challenge Cancelled");
    // For example, "rejected" and an empty status both read "Challenge Declined".
    return QStringLiteral("Challenge Declined");
}

QString ChallengeStatusModal::text(const QString &status, const QString &opponentName)
{
    if (status == QStringLiteral("timeout"))
        return QStringLiteral("The challenge to ") + opponentName + QStringLiteral(" timed out.");
    if (status == QStringLiteral("aborted"))
        return opponentName + QStringLiteral(" can't play right now. Try again soon.");
    return opponentName + QStringLiteral(" is unavailable.");
}

ChallengeStatusModal::ChallengeStatusModal(const QString &opponentName, const QString &status, std::function<void()> onGotIt,
                                           QWidget *parent)
    : ChallengeDialogFrame(320, title(status), parent), m_title(new AppText(title(status), AppTextVariant::titleLarge)),
      m_message(new AppText(text(status, opponentName), AppTextVariant::bodyLarge)),
      m_gotIt(new AppButton(QStringLiteral("Got it"), std::move(onGotIt)))
{
    setObjectName(QStringLiteral("challengeStatusModal"));
    auto *icon = new AppIcon(AppIcons::cancel, 56, AppColors::red());
    KitAccessibility::hide(icon); // the title says it all
    column()->addWidget(icon, 0, Qt::AlignHCenter);
    column()->addDesignSpacing(12);
    m_title->setFontWeight(700);
    m_title->setTextAlign(Qt::AlignHCenter);
    column()->addWidget(m_title);
    column()->addDesignSpacing(8);
    m_message->setTextAlign(Qt::AlignHCenter);
    m_message->setColor(AppColors::grey600());
    column()->addWidget(m_message);
    column()->addDesignSpacing(24);
    m_gotIt->setAccessibleName(QStringLiteral("Got it"));
    column()->addWidget(m_gotIt);
}

Route *ChallengeStatusModal::show(QWidget *context, std::function<void()> dismissed, const QString &opponentName,
                                  const QString &status)
{
    Navigator *navigator = context ? Navigator::rootOf(context) : nullptr;
    if (!navigator)
        return nullptr;
    // The route is shared and filled in after pushDialog returns, because the tap handler has to
    // exist before the route does. The QPointer goes null if the route is destroyed first.
    auto route = std::make_shared<QPointer<Route>>();
    auto done = std::make_shared<bool>(false);
    QPointer<Navigator> nav(navigator);
    auto *modal = new ChallengeStatusModal(opponentName, status, [route, done, nav, dismissed = std::move(dismissed)]() {
        // `done` makes the handler act once; a second tap returns before removing the route or
        // calling `dismissed` again.
        if (std::exchange(*done, true))
            return;
        // Closed by its own handle: another dialog may have opened above it.
        if (nav && *route)
            nav->removeRoute(route->data());
        if (dismissed)
            dismissed();
    });
    *route = navigator->pushDialog(modal, false, Navigator::DialogBarrier::transparent);
    return *route;
}
