/*
 * Factory functions for pieces shared by the end overlays: button wraps a bold centred label in an
 * AppPressedContainer with a fixed radius, depth and padding, and text builds centred styled text.
 */
#include "app/features/games/raduza_dired/presentation/widgets/end_overlay_parts.h"

#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/typography/app_text.h"
#include "app/shared/widgets/typography/styled_text.h"

namespace end_overlay {

AppPressedContainer *button(const QString &label, QColor face, QColor textColour, std::function<void()> onTap)
{
    auto *t = text(label, 18, textColour, 800);
    // The label ignores the mouse so taps reach the container beneath it.
    t->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *b = new AppPressedContainer(t, face);
    b->setRadius(16);
    b->setDepth(5);
    b->setPadding(QMarginsF(12, 14, 12, 14));
    b->setAccessibleName(label);
    b->setOnTap(std::move(onTap));
    return b;
}

AppText *text(const QString &value, double size, QColor colour, int weight)
{
    return styledText(value, {.size = size, .weight = weight, .colour = colour, .align = Qt::AlignHCenter});
}

} // namespace end_overlay
