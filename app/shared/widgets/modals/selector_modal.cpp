#include "app/shared/widgets/modals/selector_modal.h"

#include "app/core/theme/app_colors.h"
#include "app/shared/widgets/accessibility/kit_accessibility.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/modals/overlay_modal.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_icons.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double kSelectorModalCardWidth = 500;
constexpr double kSelectorModalRadius = 28;

// The dialog route's own view: transparent, the modal draws over it.
class SelectorModalRouteContent : public QWidget {
public:
    SelectorModalRouteContent() { setAttribute(Qt::WA_TranslucentBackground); }
};

// The card or sheet face, with the drag handle when the look has one.
class SelectorModalFace : public ScaledWidget {
public:
    SelectorModalFace(bool sheet, QColor color, bool handle) : m_sheet(sheet), m_color(color), m_handle(handle) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double radius = pxf(kSelectorModalRadius);
        QPainterPath path;
        // The sheet's bottom corners fall below the window: only the top ones show.
        path.addRoundedRect(m_sheet ? QRectF(rect()).adjusted(0, 0, 0, radius) : QRectF(rect()), radius, radius);
        p.setClipRect(rect());
        p.fillPath(path, m_color);
        if (!m_handle)
            return;
        const QSizeF handle(pxf(40), pxf(4));
        QPainterPath grip;
        grip.addRoundedRect(QRectF((width() - handle.width()) / 2, pxf(12), handle.width(), handle.height()), handle.height() / 2,
                            handle.height() / 2);
        p.fillPath(grip, AppColors::grey300());
    }

private:
    bool m_sheet;
    QColor m_color;
    bool m_handle;
};

} // namespace

SelectorModal::SelectorModal(bool sheet, const SelectorModalLook &look, const QString &title, const QString &hint)
    : m_sheet(sheet)
{
    // The picker is read by its title.
    setAccessibleName(title);
    auto *outer = new DesignBox(QBoxLayout::TopToBottom, this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *face = new SelectorModalFace(sheet, look.face, look.dragHandle);
    outer->addWidget(face);
    m_column = new DesignBox(QBoxLayout::TopToBottom, face);
    // Room for the drag handle above; the sheet keeps clear of the bottom safe area (20 units on the desktop).
    m_column->setDesignMargins(24, look.dragHandle ? 28 : 24, 24, sheet ? 44 : 24);
    m_column->setDesignSpacing(12);

    auto *titleRow = new DesignBox(QBoxLayout::LeftToRight);
    auto *titleText = new AppText(title, AppTextVariant::headlineSmall);
    titleText->setFontWeight(look.titleWeight);
    if (look.centred) {
        titleText->setTextAlign(Qt::AlignHCenter);
        titleRow->addDesignSpacing(40); // balances the close button
    } else {
        titleText->setMaxLines(1);
    }
    titleRow->addWidget(titleText, 1);
    auto *closeIcon = new AppIcon(AppIcons::close, 20, look.closeIcon);
    closeIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_close = new AppPressedContainer(closeIcon, look.closeFace);
    m_close->setRadius(20);
    m_close->setDepth(look.closeDepth);
    m_close->setPadding(QMarginsF(8, 8, 8, 8));
    m_close->setAccessibleName(QStringLiteral("Close"));
    QPointer<SelectorModal> self(this);
    m_close->setOnTap([self]() {
        if (self)
            self->closeSelector();
    });
    titleRow->addWidget(m_close, 0, Qt::AlignVCenter);
    m_column->addLayout(titleRow);

    auto *hintText = new AppText(hint, AppTextVariant::bodyMedium);
    if (look.centred)
        hintText->setTextAlign(Qt::AlignHCenter);
    hintText->setColor(look.hintColor);
    m_column->addWidget(hintText);
    m_column->addDesignSpacing(4);
}

void SelectorModal::presentWith(QWidget *context, const std::function<SelectorModal *(bool sheet)> &make)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        return;
    const bool tablet = ResponsiveLayout::isTablet(context);
    Route *route = navigator->pushDialog(new SelectorModalRouteContent, true, Navigator::DialogBarrier::transparent);
    // The overlay below holds the focus and the keyboard; the empty route under it is no stop of its own.
    route->view()->setFocusPolicy(Qt::NoFocus);
    // Nor is it a dialog a reader meets: the overlay is.
    KitAccessibility::hide(route->view());
    SelectorModal *selector = make(!tablet);
    selector->m_route = route;
    QPointer<Navigator> nav(navigator);
    QPointer<Route> guardedRoute(route);
    auto *modal = new OverlayModal(
        selector, true, kAnimationMs,
        [nav, guardedRoute]() {
            if (nav && guardedRoute)
                nav->removeRoute(guardedRoute.data());
        },
        tablet ? ModalAlignment::center : ModalAlignment::bottomCenter, navigator);
    selector->m_modal = modal;
    QObject::connect(route, &Route::closed, modal, [modal]() { modal->deleteLater(); });
}

void SelectorModal::closeSelector()
{
    if (!m_route)
        return;
    if (auto *navigator = Navigator::of(m_route->view()))
        navigator->removeRoute(m_route.data());
}

QSize SelectorModal::sizeHint() const
{
    // The sheet takes the whole width; the card at most 500 units.
    const int width = m_sheet ? QWIDGETSIZE_MAX : px(kSelectorModalCardWidth);
    return QSize(width, layout() ? layout()->sizeHint().height() : 0);
}

int SelectorModal::heightForWidth(int width) const
{
    if (!layout())
        return 0;
    return layout()->hasHeightForWidth() ? layout()->heightForWidth(width) : layout()->sizeHint().height();
}

OverlayModal *SelectorModal::modal() const { return static_cast<OverlayModal *>(m_modal.data()); }
