/*
 * Draws a school badge as a rounded pill with a fixed-size icon on the left and a wrapping,
 * ellipsised caption on its right, both centred vertically. Padding is smaller when compact, and
 * the caption gets the width left after padding, icon and gap; heightForWidth and placeChildren
 * compute that width the same way, so the height asked for matches the layout. The name also
 * becomes the escaped tooltip and the badge's accessible name, while the inner caption is hidden
 * from accessibility.
 */
#include "app/shared/widgets/onboarding/institution_badge.h"

#include "app/shared/widgets/accessibility/kit_accessibility.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>
#include <QPainterPath>

namespace {
const QColor fill = QColor::fromRgba(0xFFEFF6FF);
const QColor border = QColor::fromRgba(0xFFBFDBFE);
const QColor iconColor = QColor::fromRgba(0xFF2563EB);
const QColor textColor = QColor::fromRgba(0xFF1E40AF);
constexpr double iconSize = 15;
constexpr double gap = 6;
} // namespace

QString InstitutionBadge::tooltipFor(const QString &name)
{
    return QStringLiteral("<qt>") + name.toHtmlEscaped() + QStringLiteral("</qt>");
}

QString InstitutionBadge::roleSuffix(const std::optional<QString> &role)
{
    if (!role || role->isEmpty())
        return QString();
    // When the role starts with a high surrogate, the first two code units are upper-cased
    // together, so a character outside the basic plane is not split in half.
    const qsizetype first = (*role)[0].isHighSurrogate() && role->size() > 1 ? 2 : 1;
    return QStringLiteral(" \u2022 ") + role->left(first).toUpper() + role->mid(first);
}

InstitutionBadge::InstitutionBadge(const QString &name, std::optional<QString> role, bool compact, QWidget *parent)
    : ScaledWidget(parent), m_compact(compact), m_icon(new AppIcon(QStringLiteral("school"), iconSize, iconColor, this)),
      m_text(new AppText(name + roleSuffix(role), AppTextVariant::labelSmall, this))
{
    m_text->setColor(textColor);
    m_text->setFontWeight(700);
    m_text->setFontSize(compact ? 11 : 12);
    m_text->setMaxLines(compact ? 2 : 4);
    m_text->setOverflow(AppTextOverflow::ellipsis);
    // A school's name comes from the server. Tooltips guess whether their text is markup, so the name is
    // escaped inside an explicit rich-text document: it always reads exactly as written.
    setToolTip(tooltipFor(name));
    // The badge is read once, as the text it shows: its own name, not a second reading of the caption inside.
    setAccessibleName(name + roleSuffix(role));
    KitAccessibility::setRole(this, QAccessible::StaticText);
    KitAccessibility::hide(m_text);
    QSizePolicy sp(QSizePolicy::Maximum, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}

QMarginsF InstitutionBadge::padding() const { return m_compact ? QMarginsF(8, 4, 8, 4) : QMarginsF(12, 6, 12, 6); }

int InstitutionBadge::heightForWidth(int width) const
{
    const QMarginsF pad = padding();
    // The text width has a floor of 1, so a very narrow badge never asks the text for a zero or
    // negative width.
    const int textW = qMax(1, width - px(pad.left() + pad.right() + iconSize + gap));
    // The height is at least the icon's height, plus top and bottom padding: 6 + 6 units when not
    // compact, 4 + 4 when compact.
    return qMax(m_text->heightForWidth(textW), px(iconSize)) + px(pad.top() + pad.bottom());
}

QSize InstitutionBadge::sizeHint() const
{
    const QMarginsF pad = padding();
    // With the extra pixel, heightForWidth(w) gives the text its natural width plus one pixel.
    const int w = m_text->sizeHint().width() + px(pad.left() + pad.right() + iconSize + gap) + 1;
    return QSize(w, heightForWidth(w));
}

void InstitutionBadge::placeChildren()
{
    const QMarginsF pad = padding();
    const int textX = px(pad.left() + iconSize + gap);
    // The text width is computed here the same way heightForWidth computes it, so textH matches
    // the height the layout reserved.
    const int textW = qMax(1, width() - textX - px(pad.right()));
    const int textH = m_text->heightForWidth(textW);
    const int innerH = height() - px(pad.top() + pad.bottom());
    // The icon and the text are each centred in the height inside the padding, so a one-line
    // caption sits level with the icon.
    m_icon->setGeometry(px(pad.left()), px(pad.top()) + (innerH - px(iconSize)) / 2, px(iconSize), px(iconSize));
    m_text->setGeometry(textX, px(pad.top()) + (innerH - textH) / 2, textW, textH);
}

void InstitutionBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double bw = pxf(1);
    // The rectangle is inset by half the stroke, so the 1-unit border is not clipped at the
    // widget's edge.
    const QRectF r = QRectF(rect()).adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2);
    // The radius is capped at half the height: a one-line badge gets fully round ends, while a
    // taller, multi-line one keeps 20-unit corners.
    const double radius = qMin(pxf(20), r.height() / 2);
    p.setPen(QPen(border, bw));
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
}
