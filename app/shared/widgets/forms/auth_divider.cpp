/*
 * Draws a horizontal divider with the word "or" in its middle: two equal line segments fill
 * whatever width the label and its padding leave, at half the widget's height. The size hint and
 * the painting both measure with the font from labelFont, so the height asked for always fits the
 * drawn text.
 */
#include "app/shared/widgets/forms/auth_divider.h"

#include "app/core/theme/app_fonts.h"
#include "app/core/theme/app_theme.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {
const QString orText = QStringLiteral("or");
}

AuthDivider::AuthDivider(QWidget *parent, AuthDividerTheme look) : ScaledWidget(parent), m_look(look)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The accessible name is the same word that is drawn, so screen readers announce what the
    // divider shows.
    setAccessibleName(orText);
}

QFont AuthDivider::labelFont() const
{
    return AppFonts::font(theme().fontFamily, pxf(pick(m_look.labelSizeTablet, m_look.labelSize)), m_look.labelWeight);
}

QSize AuthDivider::sizeHint() const
{
    const QFontMetricsF fm(labelFont());
    // The height is only the font's line height rounded up; the lines are thinner and centred
    // inside it, so they need no room of their own.
    return QSize(px(200), qCeil(fm.height()));
}

void AuthDivider::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QFontMetricsF fm(labelFont());
    const double textW = fm.horizontalAdvance(orText);
    const double middle = textW + 2 * pxf(m_look.labelPadding);
    // Clamped at zero so a widget narrower than the label and its padding draws no line of
    // negative width; width 300, text 20 and padding 16 give middle 52 and two lines of 124.
    const double lineW = qMax(0.0, (width() - middle) / 2);
    const double y = height() / 2.0;
    // Never thinner than one pixel, so a small scale cannot make the lines vanish.
    const double t = qMax(1.0, pxf(m_look.thickness));
    p.fillRect(QRectF(0, y - t / 2, lineW, t), m_look.line);
    p.fillRect(QRectF(width() - lineW, y - t / 2, lineW, t), m_look.line);
    p.setFont(labelFont());
    p.setPen(m_look.label);
    p.drawText(QRectF(lineW, 0, middle, height()), Qt::AlignCenter, orText);
}
