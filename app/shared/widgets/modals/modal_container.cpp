/*
 * Draws a rounded, shadowed card centred in the widget, with a transparent margin around it. The
 * content child fills the card inside its padding, and an optional close button sits near the
 * card's top right corner. The card width is 85 % of the window width, capped at maxCardWidth. The
 * card height comes from the child's height at the inner width, so sizeHint and heightForWidth
 * report what the card needs. Layout, painting and hit tests all work from cardRect, so they
 * always agree.
 */
#include "app/shared/widgets/modals/modal_container.h"

#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_theme.h"
#include "app/shared/widgets/accessibility/kit_accessibility.h"
#include "app/shared/widgets/buttons/round_icon_button.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/layout/hosted_child.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "app/shared/widgets/painting/box_shadow.h"
#include "app/shared/widgets/typography/app_icon.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

ModalContainer::ModalContainer(QWidget *child, bool showCloseButton, std::function<void()> onClose, QWidget *parent)
    : ScaledWidget(parent)
{
    setContentWidget(child);
    if (showCloseButton) {
        // With no onClose given, the button falls back to ContextExtensions::removeModal().
        m_close = new RoundIconButton(QStringLiteral("close"), QStringLiteral("Close"),
                                      {.diameter = 32, .iconSize = 24, .ink = AppColors::grey800(),
                                       .shade = AppColors::withOpacity(AppColors::black(), 0.08)},
                                      onClose ? std::move(onClose) : std::function<void()>([] { ContextExtensions::removeModal(); }), this);
        m_close->raise();
        // Drawn over the card's top corner, it is read (as Tab reaches it) before the card.
        KitAccessibility::readFirst(m_close);
    }
}

void ModalContainer::setContentWidget(QWidget *child)
{
    HostedChild::replace(this, m_child, child);
    followLayoutRequests(m_child, LayoutAnswer::grow | LayoutAnswer::place);
    // A child hosted later stacks above earlier siblings, so the close button is raised again to
    // stay over the new content.
    if (m_close)
        m_close->raise();
    updateGeometry();
    placeChildren();
}

double ModalContainer::cardWidth() const
{
    return std::min(0.85 * ResponsiveLayout::windowWidth(this), maxCardWidth);
}

int ModalContainer::contentHeight(int cardPx) const
{
    if (!m_child)
        return 0;
    // The inner width is the card less padding on both sides: a 400 px card with 24 px padding
    // leaves 352 px for the child.
    const int inner = cardPx - 2 * px(padding);
    return m_child->hasHeightForWidth() ? m_child->heightForWidth(inner) : m_child->sizeHint().height();
}

QSize ModalContainer::sizeHint() const
{
    const int card = px(cardWidth());
    return QSize(card + 2 * px(margin), contentHeight(card) + 2 * px(padding) + 2 * px(margin));
}

QSize ModalContainer::minimumSizeHint() const { return sizeHint(); }

int ModalContainer::heightForWidth(int width) const
{
    // The card narrows when the offered width, less the margins, is below its preferred width: 300
    // px offered with 20 px margins gives at most 260.
    const int card = qMin(px(cardWidth()), width - 2 * px(margin));
    return contentHeight(card) + 2 * px(padding) + 2 * px(margin);
}

QRect ModalContainer::cardRect() const
{
    const int card = qMin(px(cardWidth()), width() - 2 * px(margin));
    // The height is capped to fit inside the margins, and both axes are centred.
    const int h = qMin(height() - 2 * px(margin), contentHeight(card) + 2 * px(padding));
    return QRect((width() - card) / 2, (height() - h) / 2, card, h);
}

void ModalContainer::placeChildren()
{
    const QRect card = cardRect();
    if (m_child)
        m_child->setGeometry(card.adjusted(px(padding), px(padding), -px(padding), -px(padding)));
    if (m_close) {
        const QSize s = m_close->sizeHint();
        // QRect::right() is left + width - 1, hence the +1 to reach the card's true right edge
        // before insetting.
        m_close->setGeometry(card.right() + 1 - px(16) - s.width(), card.top() + px(16), s.width(), s.height());
        m_close->raise();
    }
}

void ModalContainer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(cardRect()), pxf(16), pxf(16));
    BoxShadow{AppColors::withOpacity(AppColors::black(), 0.1), QPointF(0, pxf(10)), pxf(20)}.paint(p, shape);
    p.fillPath(shape, theme().cardColor);
}

void ModalContainer::mousePressEvent(QMouseEvent *event)
{
    // The card takes its taps; the transparent margin lets them through to the barrier.
    event->setAccepted(cardRect().contains(event->position().toPoint()));
}

void ModalContainer::mouseReleaseEvent(QMouseEvent *event)
{
    event->setAccepted(cardRect().contains(event->position().toPoint()));
}
