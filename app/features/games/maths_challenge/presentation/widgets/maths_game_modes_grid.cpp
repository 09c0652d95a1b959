/*
 * Lays out the hub's Solo Practice and Speed Race tiles in two equal columns with a gap between
 * them. Both tiles come from the shared game mode tile maker with their picture, texts and
 * colours. The grid's height for a width is the taller tile's height at the column width plus a
 * small top margin, and placeChildren gives both tiles that same height. A scale change resizes
 * the tiles' pictures and asks for a new layout.
 */
#include "app/features/games/maths_challenge/presentation/widgets/maths_game_modes_grid.h"

#include "app/core/theme/app_colors.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_palette.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/game/game_mode_tile.h"
#include "app/shared/widgets/images/asset_image.h"

namespace {
constexpr double kGap = 16;
} // namespace

MathsGameModesGrid::MathsGameModesGrid(std::function<void()> onSolo, std::function<void()> onRace, QWidget *parent)
    : ScaledWidget(parent)
{
    // The width follows the parent, while the height comes from heightForWidth.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const auto tile = [this](const char *picture, const char *title, const char *line, QColor face, QColor edge,
                             std::function<void()> onTap) {
        return makeGameModeTile({QString::fromUtf8(picture), QString::fromUtf8(title), QString::fromUtf8(line), face, edge,
                                 isTablet(), std::nullopt, MathsPalette::black87(), MathsPalette::grey800()},
                                std::move(onTap), this);
    };
    m_solo = tile("assets/icons/solo.png", "Solo Practice", "Practice & Level Up", AppColors::emerald200(),
                  AppColors::emerald500(), std::move(onSolo));
    m_solo->setObjectName(QStringLiteral("mathsSoloTile"));
    m_race = tile("assets/icons/race.png", "Speed Race", "Race Against Others", AppColors::softBlue300(),
                  AppColors::softBlue400(), std::move(onRace));
    m_race->setObjectName(QStringLiteral("mathsRaceTile"));
}

// Each column gets half of what the gap leaves: at 500 pixels and scale 1, (500 − 16) / 2 = 242.
int MathsGameModesGrid::heightForWidth(int width) const
{
    const int w = (width - px(kGap)) / 2;
    // The extra 4 units leave room above both tiles, where placeChildren starts them.
    return qMax(m_solo->heightForWidth(w), m_race->heightForWidth(w)) + px(4);
}

QSize MathsGameModesGrid::sizeHint() const { return QSize(px(500), heightForWidth(px(500))); }

void MathsGameModesGrid::placeChildren()
{
    const int w = (width() - px(kGap)) / 2;
    // Both tiles take the taller tile's height, so the row stays even.
    const int h = heightForWidth(width()) - px(4);
    m_solo->setGeometry(0, px(4), w, h);
    // The race tile is aligned to the right edge, so an odd leftover pixel joins the gap: at 501
    // pixels the columns are 242 wide and the race tile starts at 259.
    m_race->setGeometry(width() - w, px(4), w, h);
}

void MathsGameModesGrid::scaleChanged()
{
    ScaledWidget::scaleChanged();
    // Pictures found by the name modePicture become 150 units tall on a tablet and 100 otherwise,
    // and updateGeometry then asks for the new tile heights.
    for (AppPressedContainer *tile : {m_solo, m_race})
        if (auto *image = tile->findChild<AssetImage *>(QStringLiteral("modePicture")))
            image->setDesignHeight(pick(150, 100));
    updateGeometry();
}
