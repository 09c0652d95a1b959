#include "app/features/games/maths_challenge/presentation/widgets/maths_game_modes_grid.h"

#include "app/core/theme/app_colors.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_palette.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/images/asset_image.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/typography/app_text.h"

namespace {
constexpr double kGap = 16;
} // namespace

MathsGameModesGrid::MathsGameModesGrid(std::function<void()> onSolo, std::function<void()> onRace, QWidget *parent)
    : ScaledWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_solo = makeTile(QStringLiteral("assets/icons/solo.png"), QStringLiteral("Solo Practice"),
                      QStringLiteral("Practice & Level Up"), AppColors::emerald200(), AppColors::emerald500(),
                      std::move(onSolo));
    m_solo->setObjectName(QStringLiteral("mathsSoloTile"));
    m_race = makeTile(QStringLiteral("assets/icons/race.png"), QStringLiteral("Speed Race"),
                      QStringLiteral("Race Against Others"), AppColors::softBlue300(), AppColors::softBlue400(),
                      std::move(onRace));
    m_race->setObjectName(QStringLiteral("mathsRaceTile"));
}

AppPressedContainer *MathsGameModesGrid::makeTile(const QString &picture, const QString &title, const QString &subtitle,
                                                  QColor face, QColor edge, std::function<void()> onTap)
{
    auto *column = new ScaledBox(QBoxLayout::TopToBottom);
    column->box()->setDesignSpacing(6);
    auto *image = new AssetImage(picture, isTablet() ? 150 : 100);
    image->setObjectName(QStringLiteral("modePicture"));
    column->box()->addWidget(image, 0, Qt::AlignHCenter);
    auto *titleText = new AppText(title, AppTextVariant::titleLarge);
    titleText->setFontWeight(900);
    titleText->setColor(MathsPalette::black87());
    titleText->setTextAlign(Qt::AlignHCenter);
    titleText->setMaxLines(1);
    column->box()->addWidget(titleText);
    auto *subtitleText = new AppText(subtitle, AppTextVariant::bodyMedium);
    subtitleText->setColor(MathsPalette::grey800());
    subtitleText->setTextAlign(Qt::AlignHCenter);
    column->box()->addWidget(subtitleText);
    column->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *tile = new AppPressedContainer(column, face, this);
    tile->setShadowColor(edge);
    tile->setRadius(24);
    tile->setDepth(6);
    tile->setPadding(QMarginsF(12, 16, 12, 16));
    tile->setAccessibleName(title);
    tile->setOnTap(std::move(onTap));
    return tile;
}

int MathsGameModesGrid::heightForWidth(int width) const
{
    const int w = (width - px(kGap)) / 2;
    return qMax(m_solo->heightForWidth(w), m_race->heightForWidth(w)) + px(4);
}

QSize MathsGameModesGrid::sizeHint() const { return QSize(px(500), heightForWidth(px(500))); }

void MathsGameModesGrid::place()
{
    const int w = (width() - px(kGap)) / 2;
    const int h = heightForWidth(width()) - px(4);
    m_solo->setGeometry(0, px(4), w, h);
    m_race->setGeometry(width() - w, px(4), w, h);
}

void MathsGameModesGrid::resizeEvent(QResizeEvent *event)
{
    ScaledWidget::resizeEvent(event);
    place();
}

void MathsGameModesGrid::scaleChanged()
{
    ScaledWidget::scaleChanged();
    for (AppPressedContainer *tile : {m_solo, m_race})
        if (auto *image = tile->findChild<AssetImage *>(QStringLiteral("modePicture")))
            image->setDesignHeight(pick(150, 100));
    updateGeometry();
    place();
}
