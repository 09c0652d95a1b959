/*
 * Builds the white rounded card that the hint and result dialogs fill. The constructor lays out a
 * centred title row, addContent appends body widgets, and setButton appends the pressable button
 * at the bottom. Each call only appends to the vertical layout, so content has to be added before
 * the button. The card paints its own rounded background and keeps its clicks to itself.
 */
#include "app/features/games/zuno/presentation/widgets/zuno_dialog_card.h"

#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_theme.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
// Font family shared by the dialog title and the button label.
const QString kRoundedFamily = QStringLiteral("din_rounded");
} // namespace

ZunoDialogCard::ZunoDialogCard(std::optional<IconGlyph> titleIcon, const QString &title, QColor titleColor)
    : ScaledBox(QBoxLayout::TopToBottom)
{
    box()->setDesignMargins(24, 24, 24, 24);
    // Stretches on both sides of the row centre the optional icon and the title together; with no
    // icon, only the title is centred.
    auto *titleRow = new ScaledBox(QBoxLayout::LeftToRight);
    titleRow->box()->setDesignSpacing(8);
    titleRow->box()->addStretch();
    if (titleIcon)
        titleRow->box()->addWidget(new AppIcon(*titleIcon, 28, titleColor), 0, Qt::AlignVCenter);
    auto *titleText = new AppText(title, AppTextVariant::headlineSmall);
    titleText->setObjectName(QStringLiteral("zunoDialogTitle"));
    titleText->setFontFamily(kRoundedFamily);
    titleText->setFontWeight(800);
    titleText->setColor(titleColor);
    titleRow->box()->addWidget(titleText, 0, Qt::AlignVCenter);
    titleRow->box()->addStretch();
    box()->addWidget(titleRow);
    box()->addDesignSpacing(16);
}

// Each widget is followed by 12 units of space, so the last content sits 12 + 8 = 20 units above
// the button.
void ZunoDialogCard::addContent(QWidget *content)
{
    box()->addWidget(content);
    box()->addDesignSpacing(12);
}

AppPressedContainer *ZunoDialogCard::setButton(const IconGlyph &icon, const QString &label, QColor color,
                                               std::function<void()> onTap)
{
    auto *row = new ScaledBox(QBoxLayout::LeftToRight);
    row->box()->setDesignSpacing(8);
    row->box()->addStretch();
    row->box()->addWidget(new AppIcon(icon, 22, Qt::white), 0, Qt::AlignVCenter);
    auto *text = new AppText(label, AppTextVariant::titleMedium);
    text->setFontFamily(kRoundedFamily);
    text->setFontWeight(800);
    text->setColor(Qt::white);
    row->box()->addWidget(text, 0, Qt::AlignVCenter);
    row->box()->addStretch();
    // The label row ignores the mouse so presses land on the pressable container that wraps it.
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_button = new AppPressedContainer(row, color);
    m_button->setObjectName(QStringLiteral("zunoDialogButton"));
    m_button->setAccessibleName(label);
    m_button->setPadding(QMarginsF(16, 12, 16, 12));
    m_button->setOnTap(std::move(onTap));
    box()->addDesignSpacing(8);
    box()->addWidget(m_button);
    return m_button;
}

// Width is 360 design units passed through px, and the height is whatever the layout needs at that
// width.
QSize ZunoDialogCard::sizeHint() const { return QSize(px(360), heightForWidth(px(360))); }

void ZunoDialogCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), pxf(20), pxf(20));
    p.fillPath(shape, theme().colorScheme.surface);
}

// Accepting the press and the release keeps them from reaching the parent widget behind the card.
void ZunoDialogCard::mousePressEvent(QMouseEvent *event) { event->accept(); }
void ZunoDialogCard::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }
