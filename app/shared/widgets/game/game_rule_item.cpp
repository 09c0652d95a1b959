/*
 * Holds two widgets, a gold number badge and the rule row that uses it. The badge paints a cached
 * shadow, a gold rounded square, a cream inner square and the number as a path filled with a
 * vertical gradient; its size hint leaves 4 units below for the shadow. The row puts the badge at
 * top left, the title over the description to its right, and an optional trailing widget at top
 * right. heightForWidth and placeChildren both use textWidth and the same 4-unit gap, so the
 * height that is measured matches the height that is placed.
 */
#include "app/shared/widgets/game/game_rule_item.h"

#include "app/core/theme/app_fonts.h"
#include "app/core/theme/app_theme.h"
#include "app/shared/widgets/accessibility/kit_accessibility.h"
#include "app/shared/widgets/painting/box_shadow.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

RuleNumberBadge::RuleNumberBadge(const QString &number, QWidget *parent) : ScaledWidget(parent), m_number(number)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(number);
}

QSize RuleNumberBadge::sizeHint() const
{
    // Room below for the badge's shadow.
    const int side = px(pick(48, 32));
    // The side plus 4 extra units at the bottom, because the shadow is pushed 2 down and blurred.
    return QSize(side, side + px(4));
}

void RuleNumberBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = pxf(pick(48, 32));
    const QRectF outer(0, 0, side, side);
    QPainterPath outerPath;
    outerPath.addRoundedRect(outer, pxf(pick(12, 8)), pxf(pick(12, 8)));
    // The shadow is painted before the gold fill, so it sits underneath it.
    m_shadow.paint(p, BoxShadow{QColor::fromRgba(0x40B45309), QPointF(0, pxf(2)), pxf(4)}, outerPath);
    QLinearGradient gold(outer.topLeft(), outer.bottomRight());
    gold.setColorAt(0, QColor::fromRgba(0xFFB88217));
    gold.setColorAt(0.5, QColor::fromRgba(0xFFF59E0B));
    gold.setColorAt(1, QColor::fromRgba(0xFFB45309));
    p.fillPath(outerPath, gold);

    // The inner radius is the outer radius minus this inset (12 − 2.5 = 9.5, 8 − 1.5 = 6.5), so
    // the gold ring keeps an even width around the corners.
    const double inset = pxf(pick(2.5, 1.5));
    const QRectF inner = outer.adjusted(inset, inset, -inset, -inset);
    QPainterPath innerPath;
    innerPath.addRoundedRect(inner, pxf(pick(9.5, 6.5)), pxf(pick(9.5, 6.5)));
    QLinearGradient cream(inner.topLeft(), inner.bottomRight());
    cream.setColorAt(0, QColor::fromRgba(0xFFFFFDF5));
    cream.setColorAt(1, QColor::fromRgba(0xFFFEF3C7));
    p.fillPath(innerPath, cream);

    // The number is filled with a vertical gradient instead of a flat colour.
    const QFont font = AppFonts::font(theme().fontFamily, pxf(pick(24, 16)), 900);
    const QFontMetricsF fm(font);
    QPainterPath text;
    const double x = inner.center().x() - fm.horizontalAdvance(m_number) / 2;
    // Puts the baseline so the ascent-to-descent box is centred: an ascent of 18 and a descent of
    // 6 put the baseline 6 below the centre, spanning −12 to +12.
    const double y = inner.center().y() + (fm.ascent() - fm.descent()) / 2;
    text.addText(QPointF(x, y), font, m_number);
    // The gradient runs from the top of the ascent to the bottom of the descent, so each of its
    // stops falls across the glyphs.
    QLinearGradient fill(QPointF(0, y - fm.ascent()), QPointF(0, y + fm.descent()));
    fill.setColorAt(0, QColor::fromRgba(0xFFCFAE36));
    fill.setColorAt(0.5, QColor::fromRgba(0xFFF59E0B));
    fill.setColorAt(1, QColor::fromRgba(0xFFB45309));
    p.fillPath(text, fill);
}

GameRuleItem::GameRuleItem(const QString &number, const QString &title, const QString &description, QColor titleColor,
                           QColor descriptionColor, QWidget *trailing, QWidget *parent)
    : ScaledWidget(parent), m_badge(new RuleNumberBadge(number, this)),
      m_title(new AppText(title, AppTextVariant::titleMedium, this)),
      m_description(new AppText(description, AppTextVariant::bodyMedium, this)), m_trailing(trailing)
{
    QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Height for width is switched on so that layouts ask this row for its height at a given
    // width.
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
    m_title->setColor(titleColor);
    m_title->setFontWeight(700);
    m_description->setColor(descriptionColor);
    m_description->setFontWeight(500);
    m_description->setLineHeight(1.3);
    if (m_trailing) {
        // The trailing widget is reparented into the row and shown, because a widget stays hidden
        // after setParent.
        m_trailing->setParent(this);
        m_trailing->show();
        // A picture beside the rule, not part of what it says: screen readers pass over it.
        KitAccessibility::hide(m_trailing);
    }
}

int GameRuleItem::textWidth(int width) const
{
    // The width left for the text is the total minus the badge and its gap, and minus 8 plus the
    // trailing width when there is one; it never drops below 1. At scale 1 and width 320, a 32
    // badge with a 12 gap leaves 276, and a trailing widget 40 wide brings it to 228.
    int w = width - m_badge->sizeHint().width() - px(pick(20, 12));
    if (m_trailing)
        w -= px(8) + m_trailing->sizeHint().width();
    return qMax(1, w);
}

int GameRuleItem::heightForWidth(int width) const
{
    const int tw = textWidth(width);
    const int text = m_title->heightForWidth(tw) + px(4) + m_description->heightForWidth(tw);
    // The row is as tall as the text, the badge or the trailing widget, whichever is tallest.
    int h = qMax(text, m_badge->sizeHint().height());
    if (m_trailing)
        h = qMax(h, m_trailing->sizeHint().height());
    return h;
}

QSize GameRuleItem::sizeHint() const
{
    // At least 320 units wide, so the hint still makes sense before the row has been given a real
    // width.
    const int w = qMax(width(), px(320));
    return QSize(w, heightForWidth(w));
}

void GameRuleItem::scaleChanged()
{
    // Font sizes in design units are chosen by pick and set here whenever the scale changes,
    // before the base class handles the change.
    m_title->setFontSize(pick(20, 13));
    m_description->setFontSize(pick(16, 11));
    ScaledWidget::scaleChanged();
}

void GameRuleItem::placeChildren()
{
    const QSize b = m_badge->sizeHint();
    m_badge->setGeometry(0, 0, b.width(), b.height());
    // The same gap as in textWidth, so the text starts where its width was measured from.
    const int x = b.width() + px(pick(20, 12));
    const int tw = textWidth(width());
    const int th = m_title->heightForWidth(tw);
    m_title->setGeometry(x, 0, tw, th);
    // Placed at the title's height plus 4, matching the sum that heightForWidth uses.
    m_description->setGeometry(x, th + px(4), tw, m_description->heightForWidth(tw));
    if (m_trailing) {
        const QSize t = m_trailing->sizeHint();
        // Right-aligned at the top, at its own size hint.
        m_trailing->setGeometry(width() - t.width(), 0, t.width(), t.height());
    }
}
