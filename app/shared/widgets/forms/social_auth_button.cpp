/*
 * A pill-shaped pressable button that paints an icon and a label centred together as one group.
 * The constructor keeps the handler in m_action, and setLoading hands either that handler or an
 * empty function to the pressable base through setOnTap, so loading can be switched on and off any
 * number of times without losing the handler. Painting measures with the same label font as
 * sizeHint, and it ends with the base's focus ring around the pill shape.
 */
#include "app/shared/widgets/forms/social_auth_button.h"

#include "app/core/theme/app_fonts.h"
#include "app/core/theme/app_theme.h"
#include "app/shared/widgets/images/asset_image.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

SocialAuthButton::SocialAuthButton(const QString &label, const QString &image, std::function<void()> onTap,
                                   bool isLoading, QWidget *parent, SocialAuthButtonTheme look)
    : PressableWidget(parent), m_label(label), m_action(std::move(onTap)), m_loading(isLoading), m_look(look)
{
    m_image = AssetImage::load(image);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(label);
    // The initialiser only stores the flag; this call installs the handler, or none, and sets the
    // focus policy.
    setLoading(isLoading);
}

void SocialAuthButton::setLoading(bool loading)
{
    m_loading = loading;
    setOnTap(loading ? std::function<void()>() : m_action);
    // Keeps its place in the tab order while loading; it only stops acting.
    setFocusPolicy(m_action ? Qt::TabFocus : Qt::NoFocus);
    update();
}

QFont SocialAuthButton::labelFont() const
{
    return AppFonts::font(theme().fontFamily, pxf(pick(m_look.labelSizeTablet, m_look.labelSize)), m_look.labelWeight);
}

QSize SocialAuthButton::sizeHint() const
{
    const QFontMetricsF fm(labelFont());
    const double content = qMax(fm.height(), pxf(m_look.imageSize));
    // Beyond the icon, the gap and the label, 48 design units of width are added as room around
    // the content.
    const double w = pxf(m_look.imageSize + m_look.gap) + fm.horizontalAdvance(m_label) + pxf(48);
    return QSize(qCeil(w), qCeil(content + 2 * pxf(m_look.paddingV)));
}

void SocialAuthButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Everything, border included, is dimmed while loading; the opacity is put back to 1 before
    // the focus ring, so the ring stays at full strength.
    p.setOpacity(drawnOpacity());
    const double bw = pxf(m_look.borderWidth);
    QPainterPath shape;
    const QRectF r = QRectF(rect()).adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2);
    // Clamped to half the height so that a radius larger than the button gives round ends.
    const double radius = qMin(pxf(m_look.radius), r.height() / 2);
    shape.addRoundedRect(r, radius, radius);
    p.setPen(QPen(m_look.border, bw));
    p.setBrush(m_look.background);
    p.drawPath(shape);
    if (isPressed())
        p.fillPath(shape, m_look.highlight);

    const QFont font = labelFont();
    const QFontMetricsF fm(font);
    const double img = pxf(m_look.imageSize);
    const double total = img + pxf(m_look.gap) + fm.horizontalAdvance(m_label);
    // Centres icon, gap and label as one group: width 300, image 20, gap 10 and a label of 90 give
    // a total of 120, so x is 90.
    double x = (width() - total) / 2;
    if (!m_image.isNull())
        p.drawPixmap(QRectF(x, (height() - img) / 2, img, img).toRect(), m_image);
    // The icon's room is kept even when the image failed to load, so the label sits in the same
    // place either way.
    x += img + pxf(m_look.gap);
    p.setFont(font);
    p.setPen(m_look.label);
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, m_label);
    p.setOpacity(1);
    paintFocusRing(p, shape);
}
