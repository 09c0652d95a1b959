/*
 * Builds a support contact card: a pressable container whose child column stacks, between two
 * equal stretches, a tinted circular icon, a bold centred title and a grey one-line subtitle. The
 * icon circle is a private ScaledWidget that sizes itself from the tablet check and paints either
 * a picture or a glyph. The card itself handles taps, hover and the shadowed rounded frame.
 */
#include "app/features/help_support/presentation/widgets/contact_card.h"

#include "app/core/config/asset_images.h"
#include "app/features/help_support/presentation/widgets/help_palette.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The icon in its tinted circle; one and a half times larger on a tablet.
class ContactIconCircle : public ScaledWidget {
public:
    explicit ContactIconCircle(ContactCard::Info info) : m_info(std::move(info))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Loaded once here; paintEvent draws the glyph whenever this pixmap is null, which covers
        // an empty path as well as any null pixmap returned.
        if (!m_info.picture.isEmpty())
            m_picture = AssetImages::pixmap(m_info.picture);
    }
    QSize sizeHint() const override
    {
        // The circle is twice the icon: 48 design units on a phone, 72 on a tablet, then scaled by
        // px.
        const int side = px(iconSize() * 2);
        return QSize(side, side);
    }

protected:
    void scaleChanged() override
    {
        ScaledWidget::scaleChanged();
        // The size hint depends on the scale, so the layout must be told to read it again.
        updateGeometry();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath circle;
        circle.addEllipse(QRectF(rect()));
        p.fillPath(circle, m_info.tint);
        const double icon = pxf(iconSize());
        // Centres an icon-sized square in the circle; at scale 1 a 48 × 48 circle with a 24 icon
        // gives the box (12, 12, 24, 24).
        const QRectF box(width() / 2.0 - icon / 2, height() / 2.0 - icon / 2, icon, icon);
        if (!m_picture.isNull())
            p.drawPixmap(box.toRect(), m_picture);
        else
            AppIcon::paint(p, box, m_info.glyph, icon, m_info.iconColor, IconStyle::filled);
    }

private:
    ContactCard::Info m_info;
    QPixmap m_picture;
    double iconSize() const { return ResponsiveLayout::isTablet(this) ? 36 : 24; }
};

} // namespace

ContactCard::ContactCard(const Info &info, std::function<void()> onTap, QWidget *parent)
    : AppPressedContainer(new QWidget, HelpPalette::card(), parent), m_info(info)
{
    auto *column = new DesignBox(QBoxLayout::TopToBottom, child());
    column->setDesignMargins(12, 16, 12, 16);
    column->setDesignSpacing(8);
    column->addStretch(1);
    column->addWidget(new ContactIconCircle(info), 0, Qt::AlignHCenter);
    auto *title = new AppText(info.title, AppTextVariant::titleMedium);
    title->setFontWeight(800);
    title->setTextAlign(Qt::AlignHCenter);
    column->addWidget(title);
    m_subtitle = new AppText(info.subtitle, AppTextVariant::bodySmall);
    m_subtitle->setColor(HelpPalette::subtitle());
    m_subtitle->setMaxLines(1);
    m_subtitle->setOverflow(AppTextOverflow::ellipsis);
    m_subtitle->setTextAlign(Qt::AlignHCenter);
    column->addWidget(m_subtitle);
    column->addStretch(1);
    // Mouse events on the column and its labels pass through to the container, so a tap anywhere
    // on the card reaches it.
    child()->setAttribute(Qt::WA_TransparentForMouseEvents);
    setShadowColor(HelpPalette::cardEdge());
    setRadius(20);
    setEnableHover(true);
    setAccessibleName(info.title);
    setOnTap(std::move(onTap));
}
