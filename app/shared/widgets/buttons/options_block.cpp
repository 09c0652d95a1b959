#include "app/shared/widgets/buttons/options_block.h"

#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_theme.h"
#include "app/core/theme/focus_styles.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/buttons/hover_nudge.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

OptionRow::OptionRow(const OptionBlockItem &item, QWidget *parent)
    : ScaledBox(QBoxLayout::LeftToRight, parent), m_onTap(item.onTap)
{
    m_icon = new AppIcon(item.icon, 24, item.iconColor.value_or(theme().primaryColor));
    m_title = new AppText(item.title, AppTextVariant::bodyMedium);
    m_title->setFontWeight(500);
    m_title->setColor(item.textColor.value_or(QColor::fromRgba(0xFF3B444F)));
    m_title->setMaxLines(1);
    m_title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_trailing = item.trailing ? item.trailing() : new AppIcon(QStringLiteral("chevron_right"), 20, AppColors::grey400());
    box()->addWidget(m_icon, 0, Qt::AlignVCenter);
    box()->addDesignSpacing(14);
    box()->addWidget(m_title, 1, Qt::AlignVCenter);
    box()->addWidget(m_trailing, 0, Qt::AlignVCenter);
    setFocusPolicy(m_onTap ? Qt::TabFocus : Qt::NoFocus);
    applySizes();
}

void OptionRow::applySizes()
{
    const bool tablet = isTablet();
    box()->setDesignMargins(tablet ? 24 : 16, tablet ? 16 : 10, tablet ? 24 : 16, tablet ? 16 : 10);
    if (auto *icon = qobject_cast<AppIcon *>(m_icon))
        icon->setIconSize(tablet ? 32 : 24);
    if (auto *chevron = qobject_cast<AppIcon *>(m_trailing.data()); chevron && chevron->name() == QLatin1String("chevron_right"))
        chevron->setIconSize(tablet ? 28 : 20);
    m_title->setFontSize(tablet ? std::optional<double>(22) : std::nullopt);
    // The row's one fixed space sits between icon and title.
    box()->setAllDesignSpacings(tablet ? 20 : 14);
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
    const double border = pxf(pick(3, 2));
    QPainterPath shape;
    const double radius = pxf(pick(20, 16));
    shape.addRoundedRect(QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2), radius, radius);
    return shape;
}

void OptionRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double border = pxf(pick(3, 2));
    // The glow lies outside the row, so the column behind the rows paints it (OptionColumn).
    const QPainterPath shape = boxShape();
    p.setPen(QPen(QColor::fromRgba(0xFFE2E8F0), border));
    p.setBrush(AppColors::white());
    p.drawPath(shape);
    if (m_pressed) // tap highlight with the same corners
        p.fillPath(shape, AppColors::withOpacity(AppColors::black(), 0.06));
    if (const auto ring = FocusStyles::ring(this)) {
        p.setPen(QPen(ring->color, pxf(ring->width)));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    }
}

void OptionRow::mousePressEvent(QMouseEvent *event)
{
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
    if (was && rect().contains(event->position().toPoint()) && m_onTap) {
        auto action = m_onTap;
        action();
    }
}

void OptionRow::keyPressEvent(QKeyEvent *event)
{
    const int k = event->key();
    if (m_onTap && !event->isAutoRepeat() && (k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter)) {
        event->accept();
        auto action = m_onTap;
        action();
        return;
    }
    ScaledBox::keyPressEvent(event);
}

void OptionRow::focusInEvent(QFocusEvent *event)
{
    ScaledBox::focusInEvent(event);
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
        for (auto *nudge : findChildren<HoverNudge *>(Qt::FindDirectChildrenOnly)) {
            auto *row = qobject_cast<OptionRow *>(nudge->child());
            if (!row || row->glow() <= 0)
                continue;
            const QPainterPath shape = row->boxShape().translated(row->mapTo(this, QPoint(0, 0)));
            HoverNudge::shadow(this, row->glow()).paint(p, shape);
        }
    }
};
} // namespace

OptionsBlock::OptionsBlock(const QString &title, const QList<OptionBlockItem> &items, QWidget *parent)
    : ScaledBox(QBoxLayout::TopToBottom, parent)
{
    m_title = new AppText(title, AppTextVariant::titleMedium);
    m_title->setColor(AppColors::black());
    m_title->setFontWeight(700);
    box()->addWidget(m_title);
    box()->addDesignSpacing(12);
    m_column = new OptionColumn;
    for (const OptionBlockItem &item : items) {
        auto *row = new OptionRow(item);
        auto *nudge = new HoverNudge([](HoverNudge *nudge, double t, QWidget *child) {
            if (auto *r = qobject_cast<OptionRow *>(child))
                r->setGlow(t);
            if (nudge->parentWidget())
                nudge->parentWidget()->update(); // the glow is painted by the column
        }, row, static_cast<bool>(item.onTap));
        m_rows << nudge;
        m_column->box()->addWidget(nudge);
        m_column->box()->addDesignSpacing(12);
    }
    m_block = new AppPressedContainer(m_column, QColor::fromRgba(0xDEFFFFFF));
    m_block->setShadowColor(QColor::fromRgba(0xFFD7DBE0));
    m_block->setSmoothing(0.9);
    box()->addWidget(m_block);
    applySizes();
}

void OptionsBlock::applySizes()
{
    const bool tablet = isTablet();
    m_title->setFontSize(tablet ? std::optional<double>(24) : std::nullopt);
    box()->setDesignMargins(0, 0, 0, tablet ? 32 : 24);
    // Design sizes, so each box keeps them when it rescales itself on a later scale change.
    box()->setAllDesignSpacings(tablet ? 16 : 12);
    m_column->box()->setAllDesignSpacings(tablet ? 16 : 12);
    m_block->setRadius(tablet ? 32 : 24);
    m_block->setDepth(tablet ? 6 : 4);
    m_block->setPadding(tablet ? QMarginsF(24, 24, 24, 12) : QMarginsF(16, 16, 16, 4));
    box()->invalidate();
}

void OptionsBlock::scaleChanged()
{
    ScaledBox::scaleChanged();
    applySizes();
}
