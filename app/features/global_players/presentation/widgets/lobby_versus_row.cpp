/*
 * Lays out the two players side by side. Each is a column with a ringed avatar over a one-line
 * caption: the learner's has a blue ring and "You", the opponent's has a red ring and their name.
 * "VS" sits between them with 24 units of space on each side, and stretches at both ends keep the
 * group centred.
 */
#include "app/features/global_players/presentation/widgets/lobby_versus_row.h"

#include "app/core/constants/app_images.h"
#include "app/core/theme/app_colors.h"
#include "app/shared/widgets/accessibility/kit_accessibility.h"
#include "app/shared/widgets/images/avatar_circle.h"
#include "app/shared/widgets/typography/app_text.h"

namespace {
// The avatar is centred in its column, and the caption below it is centred and capped at one line.
ScaledBox *lobbyPlayerColumn(AvatarCircle *avatar, const QString &label)
{
    auto *column = new ScaledBox(QBoxLayout::TopToBottom);
    column->box()->addWidget(avatar, 0, Qt::AlignHCenter);
    column->box()->addDesignSpacing(8);
    auto *name = new AppText(label, AppTextVariant::titleSmall);
    name->setTextAlign(Qt::AlignHCenter);
    name->setMaxLines(1);
    column->box()->addWidget(name);
    return column;
}
} // namespace

LobbyVersusRow::LobbyVersusRow(const std::optional<QString> &ownAvatarKey, const QString &opponentName,
                               const QString &opponentAvatarKey, double diameter, QWidget *parent)
    : ScaledBox(QBoxLayout::LeftToRight, parent),
      m_own(new AvatarCircle(AppImages::getAvatar(ownAvatarKey), diameter, AvatarCircleLook{AppColors::blue(), 3, std::nullopt})),
      m_opponent(new AvatarCircle(AppImages::getAvatar(opponentAvatarKey), diameter,
                                  AvatarCircleLook{AppColors::red(), 3, std::nullopt}))
{
    // Each picture stands above its caption, which says whose it is: read once, by the caption.
    KitAccessibility::hide(m_own);
    KitAccessibility::hide(m_opponent);
    box()->addStretch();
    box()->addWidget(lobbyPlayerColumn(m_own, QStringLiteral("You")));
    box()->addDesignSpacing(24);
    auto *versus = new AppText(QStringLiteral("VS"), AppTextVariant::headlineSmall);
    versus->setColor(AppColors::grey600());
    // Never narrower than the word: the names give way (they end in an ellipsis), "VS" never breaks.
    QSizePolicy keepWhole = versus->sizePolicy();
    keepWhole.setHorizontalPolicy(QSizePolicy::Fixed);
    versus->setSizePolicy(keepWhole);
    box()->addWidget(versus, 0, Qt::AlignVCenter);
    box()->addDesignSpacing(24);
    box()->addWidget(lobbyPlayerColumn(m_opponent, opponentName));
    box()->addStretch();
}
