/*
 * Builds the puzzle's header row: a back button, "Level N" text that shares the spare width with a
 * trailing stretch, the star tally, and a hint button that opens ZunoHintDialog for the current
 * state. setState refreshes only the level text. The star tally is redrawn from the progress
 * controller's state at construction and on each of its stateChanged signals. With no progress
 * controller, the tally shows 0 earned.
 */
#include "app/features/games/zuno/presentation/widgets/zuno_top_bar.h"

#include "app/core/utils/guarded_zone.h"
#include "app/features/games/zuno/domain/services/level_data.h"
#include "app/features/games/zuno/presentation/controllers/zuno_progress_controller.h"
#include "app/features/games/zuno/presentation/theme/zuno_palette.h"
#include "app/features/games/zuno/presentation/widgets/zuno_hint_dialog.h"
#include "app/shared/widgets/navigation/app_header_button.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPointer>

ZunoTopBar::ZunoTopBar(ZunoState state, std::function<void()> onBack, std::shared_ptr<ZunoProgressController> progress,
                       QWidget *parent)
    : ScaledBox(QBoxLayout::LeftToRight, parent), m_state(std::move(state)), m_progress(std::move(progress))
{
    setObjectName(QStringLiteral("zunoTopBar"));
    box()->setDesignMargins(16, 12, 16, 12);
    box()->setDesignSpacing(12);

    m_back = new AppHeaderButton(QStringLiteral("arrow_back"), std::move(onBack), ZunoPalette::grey900());
    m_back->setObjectName(QStringLiteral("zunoBackButton"));
    m_back->setAccessibleName(QStringLiteral("Back"));
    box()->addWidget(m_back, 0, Qt::AlignVCenter);
    m_level = new AppText(QString(), AppTextVariant::titleLarge);
    m_level->setObjectName(QStringLiteral("zunoLevelText"));
    m_level->setFontFamily(QStringLiteral("din_rounded"));
    m_level->setFontWeight(800);
    m_level->setColor(ZunoPalette::grey900());
    box()->addWidget(m_level, 1, Qt::AlignVCenter);

    auto *starRow = new ScaledBox(QBoxLayout::LeftToRight);
    starRow->box()->setDesignSpacing(4);
    starRow->box()->addWidget(new AppIcon(QStringLiteral("star"), 24, ZunoPalette::amber()), 0, Qt::AlignVCenter);
    m_stars = new AppText(QString(), AppTextVariant::titleMedium);
    m_stars->setObjectName(QStringLiteral("zunoStarCount"));
    m_stars->setFontWeight(800);
    m_stars->setColor(ZunoPalette::grey800());
    starRow->box()->addWidget(m_stars, 0, Qt::AlignVCenter);
    box()->addWidget(starRow, 0, Qt::AlignCenter);
    box()->addStretch(1);

    // The hint callback can outlive the bar, so it checks the QPointer first. It reads m_state at
    // tap time, so a later setState changes which hint opens. The task is handed to spawnGuarded
    // rather than awaited here.
    QPointer<ZunoTopBar> self(this);
    m_hint = new AppHeaderButton(QStringLiteral("lightbulb"), [self]() {
        if (self)
            spawnGuarded(ZunoHintDialog::show(self, self->m_state));
    }, ZunoPalette::amber());
    m_hint->setObjectName(QStringLiteral("zunoHintButton"));
    m_hint->setAccessibleName(QStringLiteral("Hint"));
    box()->addWidget(m_hint, 0, Qt::AlignVCenter);

    // Passing `this` as the context object ties the connection to the bar, so Qt drops it when the
    // bar is destroyed.
    if (m_progress)
        m_progressConnection = connect(m_progress.get(), &NotifierBase::stateChanged, this, [this] { refreshStars(); });
    setState(m_state);
    refreshStars();
}

void ZunoTopBar::setState(const ZunoState &state)
{
    m_state = state;
    m_level->setText(QStringLiteral("Level %1").arg(state.level.id));
}

void ZunoTopBar::refreshStars()
{
    // The total is three stars per level, so with 10 levels and 7 earned the text reads "7/30".
    const int earned = m_progress ? m_progress->state().totalStars : 0;
    const auto total = 3 * LevelData::levels().size();
    m_stars->setText(QStringLiteral("%1/%2").arg(earned).arg(total));
    m_stars->setAccessibleName(QStringLiteral("Stars: %1 of %2").arg(earned).arg(total));
}
