/*
 * Builds the challenge picker on top of SelectorModal, with its look, title and hint chosen by
 * whether a game type was given beforehand. With one, the column holds a single
 * ChallengeNowSection; without one, it holds a pressable row for each entry of `games`. Every tap
 * goes through choose(), which copies the send action and player, closes the picker and only then
 * sends. show() opens it through present() and subscribes to later levels only when the Challenge
 * Now part exists and the feed can watch.
 */
#include "app/features/global_players/presentation/widgets/challenge_selector_modal.h"

#include "app/core/theme/app_colors.h"
#include "app/features/global_players/presentation/widgets/challenge_now_section.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/images/asset_image.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_icons.h"
#include "app/shared/widgets/typography/app_text.h"

// These game types are the strings the send action receives, and "speed_race" is also the one
// ChallengeNowSection tests before offering topic tabs.
const ChallengeSelectorModal::Game ChallengeSelectorModal::games[2] = {
    {"speed_race", "Speed Race", "Race to solve maths problems fast!", "assets/icons/race.png"},
    {"raduza_dired", "Raduza Dired", "Slice problems in a 1v1 duel!", "assets/icons/solo.png"},
};

namespace {

AppPressedContainer *selectorGameOption(const ChallengeSelectorModal::Game &game)
{
    auto *row = new ScaledBox(QBoxLayout::LeftToRight);
    row->setAutoFillBackground(false);
    row->box()->setDesignSpacing(14);
    row->box()->addWidget(new AssetImage(QString::fromLatin1(game.picture), 48), 0, Qt::AlignVCenter);
    auto *texts = new DesignBox(QBoxLayout::TopToBottom);
    auto *title = new AppText(QString::fromLatin1(game.title), AppTextVariant::titleMedium);
    title->setFontWeight(800);
    texts->addWidget(title);
    auto *line = new AppText(QString::fromLatin1(game.description), AppTextVariant::bodyMedium);
    line->setColor(AppColors::grey600());
    texts->addWidget(line);
    row->box()->addLayout(texts, 1);
    row->box()->addWidget(new AppIcon(AppIcons::chevronRight, 24, AppColors::grey500()), 0, Qt::AlignVCenter);
    // The row lets presses through, so they land on the AppPressedContainer wrapped around it,
    // which carries the tap and the accessible name.
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *option = new AppPressedContainer(row, AppColors::blue50());
    option->setShadowColor(AppColors::blue300());
    option->setRadius(20);
    option->setDepth(4);
    option->setPadding(QMarginsF(16, 12, 16, 12));
    option->setAccessibleName(QString::fromLatin1(game.title));
    return option;
}


SelectorModalLook challengeSelectorLook()
{
    SelectorModalLook look;
    look.face = AppColors::white();
    look.dragHandle = true;
    look.closeFace = AppColors::grey100();
    look.closeIcon = AppColors::grey800();
    look.hintColor = AppColors::grey600();
    return look;
}
} // namespace

ChallengeSelectorModal::ChallengeSelectorModal(const GlobalPlayer &player, std::optional<QString> gameType, PlayerLevel level,
                                               ChallengeSendAction send, bool sheet)
    : SelectorModal(sheet, challengeSelectorLook(), QStringLiteral("Challenge ") + player.name,
                    gameType ? QStringLiteral("Send a challenge request to start the match!")
                             : QStringLiteral("Select a game mode to challenge this player.")),
      m_player(player), m_send(std::move(send))
{
    setObjectName(QStringLiteral("ChallengeSelectorModal"));
    DesignBox *column = this->column();
    QPointer<ChallengeSelectorModal> self(this);
    // The return keeps the two modes apart: with a chosen game, m_options stays empty and m_now is
    // set, which is what gameOptions(), challengeNow() and show() rely on.
    if (gameType) {
        const QString chosen = *gameType;
        // The handlers hold a QPointer rather than `this`, so a tap that arrives after the picker
        // is gone does nothing.
        m_now = new ChallengeNowSection(chosen, level, [self, chosen](QuestionTopic topic) {
            if (self)
                self->choose(chosen, topic);
        });
        column->addWidget(m_now);
        return;
    }
    // Every option sends arithmetic; a topic can only be picked in the Challenge Now part.
    for (const Game &game : games) {
        AppPressedContainer *option = selectorGameOption(game);
        const QString type = QString::fromLatin1(game.gameType);
        option->setOnTap([self, type]() {
            if (self)
                self->choose(type, QuestionTopic::arithmetic);
        });
        m_options << option;
        column->addWidget(option);
    }
}

ChallengeSelectorModal *ChallengeSelectorModal::show(QWidget *context, const GlobalPlayer &player, std::optional<QString> gameType,
                                                     const ChallengeLevelFeed &level, ChallengeSendAction send)
{
    // Without a `current` function the picker starts at novice, so a speed race shows no topic
    // tabs until `watch` delivers challenger or master.
    const PlayerLevel now = level.current ? level.current() : PlayerLevel::novice;
    // `gameType` and `send` are moved into the factory, so they must not be read again after this
    // call.
    ChallengeSelectorModal *picker = present(context, [&](bool sheet) {
        return new ChallengeSelectorModal(player, std::move(gameType), now, std::move(send), sheet);
    });
    if (picker && picker->m_now && level.watch) {
        QPointer<ChallengeSelectorModal> self(picker);
        // The callback checks both the picker and its section again, because a level can arrive
        // while the picker is closing.
        picker->m_levelWatch = level.watch([self](PlayerLevel next) {
            if (self && self->m_now)
                self->m_now->setLevel(next);
        });
    }
    return picker;
}

void ChallengeSelectorModal::choose(const QString &gameType, QuestionTopic topic)
{
    // Copies first: closing takes this picker away.
    const ChallengeSendAction send = m_send;
    const GlobalPlayer player = m_player;
    // closeSelector() can take this picker away, so only the local copies are used after it.
    // Nothing is sent when no action was given.
    closeSelector();
    if (send)
        send(player, gameType, topic);
}
