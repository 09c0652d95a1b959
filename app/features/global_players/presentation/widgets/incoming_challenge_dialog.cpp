/*
 * Builds the incoming-challenge prompt in a 400-wide dialog frame: a lightning icon, the "Incoming
 * Challenge!" title, the message, and two buttons that call the actions passed in. gameLabel
 * supplies the game's name for the message.
 */
#include "app/features/global_players/presentation/widgets/incoming_challenge_dialog.h"

#include "app/core/theme/app_colors.h"
#include "app/shared/widgets/buttons/app_button.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

QString IncomingChallengeDialog::gameLabel(const QString &gameType, QuestionTopic topic)
{
    // Only the exact game type "raduza_dired" gets its own name. Every other type is named by the
    // topic alone: algebra gives "an Algebra Speed Race" and any other topic gives "Speed Race".
    if (gameType == QStringLiteral("raduza_dired"))
        return QStringLiteral("Raduza Dired");
    return topic == QuestionTopic::algebra ? QStringLiteral("an Algebra Speed Race") : QStringLiteral("Speed Race");
}

IncomingChallengeDialog::IncomingChallengeDialog(const QString &challengerName, const QString &gameLabel,
                                                 std::function<void()> onDecline, std::function<void()> onAccept, QWidget *parent)
    : ChallengeDialogFrame(400, barrierLabel, parent),
      m_message(new AppText(challengerName + QStringLiteral(" wants to play ") + gameLabel + QStringLiteral("!"), AppTextVariant::bodyLarge)),
      m_decline(new AppButton(QStringLiteral("Decline"), std::move(onDecline), AppButtonVariant::outlined)),
      m_accept(new AppButton(QStringLiteral("Accept"), std::move(onAccept)))
{
    setObjectName(QStringLiteral("incomingChallengeDialog"));
    column()->addWidget(new AppIcon(AppIcons::lightning, 48, AppColors::orange()), 0, Qt::AlignHCenter);
    column()->addDesignSpacing(8);
    auto *title = new AppText(QStringLiteral("Incoming Challenge!"), AppTextVariant::titleLarge);
    title->setFontWeight(700);
    title->setTextAlign(Qt::AlignHCenter);
    column()->addWidget(title);
    column()->addDesignSpacing(8);
    m_message->setTextAlign(Qt::AlignHCenter);
    column()->addWidget(m_message);
    column()->addDesignSpacing(24);
    auto *buttons = new DesignBox(QBoxLayout::LeftToRight);
    m_decline->setAccessibleName(QStringLiteral("Decline"));
    m_accept->setAccessibleName(QStringLiteral("Accept"));
    // Both buttons take stretch 1, so they split the row's width equally around the 12-unit gap.
    buttons->addWidget(m_decline, 1);
    buttons->addDesignSpacing(12);
    buttons->addWidget(m_accept, 1);
    column()->addLayout(buttons);
}
