/*
 * Shows a sent challenge while it waits: a radar icon, "Challenge sent to <name>!", and two
 * buttons that call the functions passed in. Stretches above and below centre the content
 * vertically, and placeChildren narrows the column by widening its side margins.
 */
#include "app/features/global_players/presentation/widgets/pending_challenge_view.h"

#include "app/core/theme/app_colors.h"
#include "app/features/global_players/presentation/widgets/challenge_action_button.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_icons.h"
#include "app/shared/widgets/typography/app_text.h"

#include <algorithm>

PendingChallengeView::PendingChallengeView(const PendingChallengeState &pending, std::function<void()> backToWaitingRoom,
                                           std::function<void()> cancel, QWidget *parent)
    : ScaledBox(QBoxLayout::TopToBottom, parent)
{
    setObjectName(QStringLiteral("pendingChallengeView"));
    setAutoFillBackground(false);
    box()->setDesignMargins(24);
    box()->setDesignSpacing(16);
    box()->addStretch(1);
    box()->addWidget(new AppIcon(AppIcons::radar, 64, AppColors::blue()), 0, Qt::AlignHCenter);
    // With no opponent in the pending state, the headline falls back to "Player".
    const QString name = pending.opponent ? pending.opponent->name : QStringLiteral("Player");
    m_headline = new AppText(QStringLiteral("Challenge sent to ") + name + QStringLiteral("!"), AppTextVariant::titleLarge);
    m_headline->setFontWeight(800);
    m_headline->setTextAlign(Qt::AlignHCenter);
    box()->addWidget(m_headline);
    box()->addDesignSpacing(8);
    m_back = challengeActionButton(QStringLiteral("Back to Waiting Room"), AppColors::green(), std::move(backToWaitingRoom));
    m_back->setShadowColor(AppColors::green900());
    box()->addWidget(m_back);
    m_cancel = challengeActionButton(QStringLiteral("Cancel Challenge"), AppColors::red(), std::move(cancel));
    m_cancel->setShadowColor(AppColors::red900());
    box()->addWidget(m_cancel);
    box()->addStretch(1);
}

void PendingChallengeView::placeChildren()
{
    // A column at most 400 units wide, centred.
    const int side = std::max(px(24), (width() - px(400)) / 2);
    box()->setContentsMargins(side, px(24), side, px(24));
}
