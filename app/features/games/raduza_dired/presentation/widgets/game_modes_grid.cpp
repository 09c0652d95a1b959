#include "app/features/games/raduza_dired/presentation/widgets/game_modes_grid.h"

#include "app/features/games/raduza_dired/presentation/widgets/ninja_palette.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/images/asset_image.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPointer>

namespace {

AppPressedContainer *modeTile(const QString &title, const QString &line, const QString &picture, QColor face,
                              QColor edge, bool tablet, std::function<void()> onTap)
{
    auto *column = new ScaledBox(QBoxLayout::TopToBottom);
    column->box()->setDesignSpacing(6);
    column->box()->addWidget(new AssetImage(picture, tablet ? 150 : 100), 0, Qt::AlignHCenter);
    auto *titleText = new AppText(title, AppTextVariant::titleLarge);
    titleText->setFontWeight(900);
    titleText->setMaxLines(1);
    titleText->setTextAlign(Qt::AlignHCenter);
    titleText->setFontSize(tablet ? 24 : 16);
    column->box()->addWidget(titleText);
    auto *lineText = new AppText(line, AppTextVariant::bodyMedium);
    lineText->setTextAlign(Qt::AlignHCenter);
    column->box()->addWidget(lineText);
    column->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *tile = new AppPressedContainer(column, face);
    tile->setShadowColor(edge);
    tile->setRadius(24);
    tile->setDepth(6);
    tile->setPadding(QMarginsF(12, 16, 12, 16));
    tile->setAccessibleName(title);
    tile->setOnTap(std::move(onTap));
    return tile;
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
    QPointer<GameModesGrid> self(this);
    // A tap after the grid has gone does nothing.
    m_solo = modeTile(QStringLiteral("Solo Training"), QStringLiteral("Practice & Master"),
                      QStringLiteral("assets/icons/solo.png"), ninja_palette::soloFace(), ninja_palette::soloEdge(),
                      tablet, [self, onSolo]() {
                          if (self)
                              onSolo();
                      });
    m_duel = modeTile(QStringLiteral("Multiplayer Duel"), QStringLiteral("Real-Time 1v1"),
                      QStringLiteral("assets/icons/race.png"), ninja_palette::duelFace(), ninja_palette::duelEdge(),
                      tablet, [self, onDuel]() {
                          if (self)
                              onDuel();
                      });
    row->addWidget(m_solo, 1, Qt::AlignTop);
    row->addWidget(m_duel, 1, Qt::AlignTop);
    column->addLayout(row);
}
