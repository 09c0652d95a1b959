/*
 * Builds a heading above a row of two equal tiles, solo and duel, made by makeGameModeTile. Each
 * tile's callback is wrapped so it runs only while the grid still exists. Tablet layouts get
 * larger tile titles.
 */
#include "app/features/games/raduza_dired/presentation/widgets/game_modes_grid.h"

#include "app/features/games/raduza_dired/presentation/widgets/ninja_palette.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/game/game_mode_tile.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPointer>

namespace {

// A tap after the grid has gone does nothing.
std::function<void()> whileAlive(QPointer<QWidget> grid, std::function<void()> onTap)
{
    // The grid pointer is captured by value and checked at tap time; onTap is moved into the
    // lambda.
    return [grid, onTap = std::move(onTap)] {
        if (grid)
            onTap();
    };
}

} // namespace

GameModesGrid::GameModesGrid(bool tablet, std::function<void()> onSolo, std::function<void()> onDuel, QWidget *parent)
    : ScaledWidget(parent)
{
    auto *column = new DesignBox(QBoxLayout::TopToBottom, this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setDesignSpacing(16);
    auto *heading = new AppText(QStringLiteral("Choose Your Mode"), AppTextVariant::headlineSmall);
    heading->setFontWeight(800);
    column->addWidget(heading);
    auto *row = new DesignBox(QBoxLayout::LeftToRight);
    row->setDesignSpacing(16);
    // Tile titles are 24 on a tablet and 16 otherwise.
    const std::optional<double> titleSize = tablet ? 24 : 16;
    m_solo = makeGameModeTile({QStringLiteral("assets/icons/solo.png"), QStringLiteral("Solo Training"),
                               QStringLiteral("Practice & Master"), ninja_palette::soloFace(), ninja_palette::soloEdge(),
                               tablet, titleSize},
                              whileAlive(this, std::move(onSolo)));
    m_duel = makeGameModeTile({QStringLiteral("assets/icons/race.png"), QStringLiteral("Multiplayer Duel"),
                               QStringLiteral("Real-Time 1v1"), ninja_palette::duelFace(), ninja_palette::duelEdge(),
                               tablet, titleSize},
                              whileAlive(this, std::move(onDuel)));
    // Both tiles stretch by 1, so they split the row width evenly; AlignTop keeps their tops level
    // when their heights differ.
    row->addWidget(m_solo, 1, Qt::AlignTop);
    row->addWidget(m_duel, 1, Qt::AlignTop);
    column->addLayout(row);
}
