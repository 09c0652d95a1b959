/*
 * Builds a titled block of option rows. Each OptionBlockItem becomes an OptionRow (icon, title,
 * trailing control) wrapped in a HoverNudge. The nudges are stacked in an OptionColumn, which is
 * the child of an AppPressedContainer face. Rows handle their own press, release and key
 * activation, and paint their border, fill, tap highlight and focus ring. The hover glow reaches
 * beyond a row, so the nudge's builder stores the hover amount on the row and asks the column to
 * repaint; the column paints each glow beneath its children. OptionRow and OptionsBlock pick
 * narrow or tablet sizes in applySizes, at construction and on every scale change.
 */
#include "app/shared/widgets/buttons/options_block.h"

#include "app/core/theme/app_theme.h"
#include "app/core/theme/focus_styles.h"
#include "app/shared/widgets/accessibility/kit_accessibility.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/buttons/hover_nudge.h"
#include "app/shared/widgets/buttons/pressable_accessible.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

OptionRow::OptionRow(const OptionBlockItem &item, QWidget *parent)
    : ScaledBox(QBoxLayout::LeftToRight, parent), m_onTap(item.onTap)
{
    const auto &look = this->look();
    // Narrow sizes for now; applySizes replaces them.
    m_icon = new AppIcon(item.icon, look.iconSize.narrow, item.iconColor.value_or(theme().primaryColor));
    m_title = new AppText(item.title, AppTextVariant::bodyMedium);
    m_title->setFontWeight(look.rowTextWeight);
    m_title->setColor(item.textColor.value_or(look.rowText));
    m_title->setMaxLines(1);
    m_title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Without a trailing factory, a chevron stands at the end.
    m_trailing = item.trailing ? item.trailing()
                               : new AppIcon(QStringLiteral("chevron_right"), look.chevronSize.narrow, look.chevron);
    box()->addWidget(m_icon, 0, Qt::AlignVCenter);
    box()->addDesignSpacing(look.iconGap.narrow);
    box()->addWidget(m_title, 1, Qt::AlignVCenter);
    box()->addWidget(m_trailing, 0, Qt::AlignVCenter);
    // Only rows with an action can be reached with Tab.
    setFocusPolicy(m_onTap ? Qt::TabFocus : Qt::NoFocus);
    // Marked tappable before it is named: naming it may already build its accessible interface.
    PressableAccessible::install();
    setProperty(PressableAccessible::tappableProperty(), static_cast<bool>(m_onTap));
    // A row without an action only holds its trailing control (a switch), which carries the title itself.
    setProperty(PressableAccessible::surfaceProperty(), !m_onTap);
    // A row with neither an action nor a trailing control keeps its title readable as it is.
    if (m_onTap)
        setAccessibleName(item.title);
    else if (item.trailing)
        KitAccessibility::hide(m_title); // read once, as the name of the control beside it
    // Sets the sizes for the present scale.
    applySizes();
}

void OptionRow::activate()
{
    if (!m_onTap)
        return;
    auto action = m_onTap; // the action may replace or delete this row
    action();
}

const AppComponentThemes::OptionsBlock &OptionRow::look() const { return theme().components.optionsBlock; }

void OptionRow::applySizes()
{
    const bool tablet = isTablet();
    const auto &look = this->look();
    const QMarginsF padding = tablet ? look.rowPadding : look.rowPaddingNarrow;
    box()->setDesignMargins(padding.left(), padding.top(), padding.right(), padding.bottom());
    if (auto *icon = qobject_cast<AppIcon *>(m_icon))
        icon->setIconSize(look.iconSize.pick(tablet));
    // Only the default chevron is resized; a custom trailing icon keeps its own size.
    if (auto *chevron = qobject_cast<AppIcon *>(m_trailing.data()); chevron && chevron->name() == QLatin1String("chevron_right"))
        chevron->setIconSize(look.chevronSize.pick(tablet));
    // On narrow screens nullopt leaves the text variant's own size.
    m_title->setFontSize(tablet ? std::optional<double>(look.rowTextSizeTablet) : std::nullopt);
    // The row's one fixed space sits between icon and title.
    box()->setAllDesignSpacings(look.iconGap.pick(tablet));
    box()->invalidate();
}

void OptionRow::scaleChanged()
{
    ScaledBox::scaleChanged();
    applySizes();
}

void OptionRow::setGlow(double t)
{
    m_t = t;
    update();
}

QPainterPath OptionRow::boxShape() const
{
    const auto &look = this->look();
    const double border = pxf(look.rowBorderWidth.pick(isTablet()));
    QPainterPath shape;
    const double radius = pxf(look.rowRadius.pick(isTablet()));
    // Inset by half the border so the stroke stays inside the row.
    shape.addRoundedRect(QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2), radius, radius);
    return shape;
}

void OptionRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto &look = this->look();
    const double border = pxf(look.rowBorderWidth.pick(isTablet()));
    // The glow lies outside the row, so the column behind the rows paints it (OptionColumn).
    const QPainterPath shape = boxShape();
    p.setPen(QPen(look.rowBorder, border));
    p.setBrush(look.rowFill);
    p.drawPath(shape);
    if (m_pressed) // tap highlight with the same corners
        p.fillPath(shape, look.tapHighlight);
    if (const auto ring = FocusStyles::ring(this)) {
        p.setPen(QPen(ring->color, pxf(ring->width)));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    }
}

void OptionRow::mousePressEvent(QMouseEvent *event)
{
    // Accepted even without an action, so the press goes no further up to the parent.
    event->accept();
    if (m_onTap && event->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
    }
}

void OptionRow::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool was = m_pressed;
    m_pressed = false;
    update();
    // Releasing outside the row cancels, and a release without a press here does nothing.
    if (was && rect().contains(event->position().toPoint()))
        activate();
}

void OptionRow::keyPressEvent(QKeyEvent *event)
{
    const int k = event->key();
    // Auto-repeat is ignored, so a held key activates once; other keys go to the base class.
    if (m_onTap && !event->isAutoRepeat() && (k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter)) {
        event->accept();
        activate();
        return;
    }
    ScaledBox::keyPressEvent(event);
}

void OptionRow::focusInEvent(QFocusEvent *event)
{
    ScaledBox::focusInEvent(event);
    // Repaints to show or hide the focus ring.
    update();
}

void OptionRow::focusOutEvent(QFocusEvent *event)
{
    ScaledBox::focusOutEvent(event);
    update();
}

namespace {
// The column of rows; it paints each row's hover glow, which reaches beyond the row's own rectangle.
class OptionColumn : public ScaledBox {
public:
    OptionColumn() : ScaledBox(QBoxLayout::TopToBottom) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Only direct nudge children are looked at; rows without glow are skipped.
        for (auto *nudge : findChildren<HoverNudge *>(Qt::FindDirectChildrenOnly)) {
            auto *row = qobject_cast<OptionRow *>(nudge->child());
            if (!row || row->glow() <= 0)
                continue;
            // Moved into column coordinates. The column paints before its children, so the glow
            // lies under the rows.
            const QPainterPath shape = row->boxShape().translated(row->mapTo(this, QPoint(0, 0)));
            HoverNudge::shadow(this, row->glow()).paint(p, shape);
        }
    }
};
} // namespace

OptionsBlock::OptionsBlock(const QString &title, const QList<OptionBlockItem> &items, QWidget *parent)
    : ScaledBox(QBoxLayout::TopToBottom, parent)
{
    const auto &look = theme().components.optionsBlock;
    m_title = new AppText(title, AppTextVariant::titleMedium);
    m_title->setColor(look.titleColor);
    m_title->setFontWeight(look.titleWeight);
    box()->addWidget(m_title);
    box()->addDesignSpacing(look.titleGap.narrow);
    m_column = new OptionColumn;
    for (const OptionBlockItem &item : items) {
        auto *row = new OptionRow(item);
        // The builder runs at each nudge step.
        auto *nudge = new HoverNudge([](HoverNudge *nudge, double t, QWidget *child) {
            if (auto *r = qobject_cast<OptionRow *>(child))
                r->setGlow(t);
            // The check covers the first call from the nudge's constructor, made before it has a
            // parent.
            if (nudge->parentWidget())
                nudge->parentWidget()->update(); // the glow is painted by the column
        }, row, static_cast<bool>(item.onTap));
        m_rows << nudge;
        m_column->box()->addWidget(nudge);
        // A gap follows each row.
        m_column->box()->addDesignSpacing(look.rowGap.narrow);
    }
    m_block = new AppPressedContainer(m_column, look.face);
    // The edge colour comes from the theme instead of being derived from the face.
    m_block->setShadowColor(look.edge);
    box()->addWidget(m_block);
    applySizes();
}

void OptionsBlock::applySizes()
{
    const bool tablet = isTablet();
    const auto &look = theme().components.optionsBlock;
    m_title->setFontSize(tablet ? std::optional<double>(look.titleSizeTablet) : std::nullopt);
    box()->setDesignMargins(0, 0, 0, look.bottomMargin.pick(tablet));
    // Design sizes, so each box keeps them when it rescales itself on a later scale change.
    box()->setAllDesignSpacings(look.titleGap.pick(tablet));
    m_column->box()->setAllDesignSpacings(look.rowGap.pick(tablet));
    m_block->setRadius(look.radius.pick(tablet));
    // setDepth snaps the block to its new depth without animating.
    m_block->setDepth(look.depth.pick(tablet));
    m_block->setPadding(tablet ? look.padding : look.paddingNarrow);
    box()->invalidate();
}

void OptionsBlock::scaleChanged()
{
    ScaledBox::scaleChanged();
    // Sizes are picked again for the new scale.
    applySizes();
}
