/*
 * A pressable container holding a single icon. On each scale change it switches the icon size,
 * corner radius, depth and padding between two sets, depending on whether the window is
 * tablet-sized.
 */
#include "app/shared/widgets/navigation/app_header_button.h"

#include "app/shared/widgets/typography/app_icon.h"

AppHeaderButton::AppHeaderButton(const QString &icon, std::function<void()> action, QColor color, QWidget *parent)
    : AppPressedContainer(nullptr, QColor::fromRgba(0xFFFFFFFF), parent), m_icon(new AppIcon(icon, 20, color))
{
    // The icon ignores the mouse so that presses reach the container, which runs the tap action.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    setChild(m_icon);
    setShadowColor(edgeColor());
    setEnableHover(false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setOnTap(std::move(action));
}

void AppHeaderButton::scaleChanged()
{
    const bool tablet = isTablet();
    m_icon->setIconSize(tablet ? 28 : 20);
    setRadius(tablet ? 20 : 16);
    setDepth(tablet ? 4 : 3);
    const double pad = tablet ? 16 : 12;
    setPadding(QMarginsF(pad, pad, pad, pad));
    AppPressedContainer::scaleChanged();
}
