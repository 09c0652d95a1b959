/*
 * Builds the difficulty picker on SelectorModal. A fixed table of three choices becomes three
 * pressable tiles in the modal's column, each showing an emoji, a title and a line on its face
 * colour with a darker edge. Tapping a tile closes the selector and then passes the tile's solo
 * route to the caller's open callback. show hands construction to present, which decides whether
 * the modal is a sheet.
 */
#include "app/features/games/raduza_dired/presentation/widgets/difficulty_selector_modal.h"

#include "app/core/theme/app_colors.h"
#include "app/features/games/raduza_dired/presentation/widgets/ninja_palette.h"
#include "app/shared/widgets/accessibility/kit_accessibility.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/typography/app_text.h"

namespace {

// One table row. The texts are UTF-8 literals turned into QString when the tile is built; face
// fills the tile and edge becomes its shadow colour.
struct Choice {
    const char *emoji;
    const char *title;
    const char *line;
    QColor face;
    QColor edge;
    const char *route;
};

const Choice choices[] = {
    {"\U0001F7E2", "Beginner", "Simple math. Perfect for training!", AppColors::emerald500(), AppColors::emerald700(),
     "/game/raduza-dired/solo?difficulty=easy"},
    {"\U0001F7E1", "Intermediate", "Adds multiplication. A real challenge!", AppColors::honey500(), AppColors::honey600(),
     "/game/raduza-dired/solo?difficulty=medium"},
    {"\U0001F534", "Advanced", "Negatives & division. Ultimate focus!", AppColors::crimson500(), AppColors::crimson700(),
     "/game/raduza-dired/solo?difficulty=hard"},
};

// The picker's look: a centred title at weight 900, a sand close button with an ink icon at depth
// 3, and a wood-coloured hint.
SelectorModalLook difficultySelectorLook()
{
    SelectorModalLook look;
    look.face = ninja_palette::pickerFace();
    look.centred = true;
    look.titleWeight = 900;
    look.closeFace = AppColors::sand();
    look.closeIcon = ninja_palette::ink();
    look.closeDepth = 3;
    look.hintColor = ninja_palette::wood();
    return look;
}

} // namespace

DifficultySelectorModal::DifficultySelectorModal(bool sheet, std::function<void(const QString &)> open)
    : SelectorModal(sheet, difficultySelectorLook(), QStringLiteral("Choose Your Path"),
                    QStringLiteral("Select a difficulty level to start slicing equations!"))
{
    setObjectName(QStringLiteral("DifficultySelectorModal"));
    for (const Choice &c : choices) {
        auto *row = new ScaledBox(QBoxLayout::LeftToRight);
        row->box()->setDesignSpacing(14);
        auto *emoji = new AppText(QString::fromUtf8(c.emoji), AppTextVariant::headlineSmall);
        emoji->setFontSize(28);
        KitAccessibility::hide(emoji); // a coloured dot beside the title: a picture, not words
        row->box()->addWidget(emoji, 0, Qt::AlignVCenter);
        auto *texts = new DesignBox(QBoxLayout::TopToBottom);
        auto *choiceTitle = new AppText(QString::fromUtf8(c.title), AppTextVariant::titleLarge);
        choiceTitle->setColor(Qt::white);
        choiceTitle->setFontWeight(800);
        texts->addWidget(choiceTitle);
        auto *line = new AppText(QString::fromUtf8(c.line), AppTextVariant::bodyMedium);
        line->setColor(AppColors::withOpacity(AppColors::white(), 0.85));
        texts->addWidget(line);
        row->box()->addLayout(texts, 1);
        // The row ignores the mouse, so every tap on the tile reaches the AppPressedContainer that
        // wraps it.
        row->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *tile = new AppPressedContainer(row, c.face);
        tile->setShadowColor(c.edge);
        tile->setRadius(20);
        tile->setDepth(5);
        tile->setPadding(QMarginsF(18, 14, 18, 14));
        // The tile is named by its title alone, since the emoji is hidden from accessibility and
        // the line is left out.
        tile->setAccessibleName(QString::fromUtf8(c.title));
        const QString path = QString::fromUtf8(c.route);
        // open and path are captured by value so the callback stays valid after the constructor
        // ends. closeSelector runs before open, so the picker is already closing when the route is
        // pushed.
        tile->setOnTap([this, open, path]() {
            closeSelector();
            open(path);
        });
        m_choices << tile;
        column()->addWidget(tile);
    }
}

DifficultySelectorModal *DifficultySelectorModal::show(QWidget *context, std::function<void(const QString &)> open)
{
    // The factory moves open into the new modal, so a second call of it would build a modal with
    // an empty callback.
    return present(context, [&](bool sheet) { return new DifficultySelectorModal(sheet, std::move(open)); });
}
