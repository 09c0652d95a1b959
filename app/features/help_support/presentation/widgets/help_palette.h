/*
 * Maps each help-screen role to a shared app colour: white cards with a grey edge, an icon and
 * tint pair for each of the chat, mail, call and report contacts, and the FAQ divider, the arrow
 * circles (a darker grey once opened) and the answer text.
 */
#pragma once

#include "app/core/theme/app_colors.h"

#include <QColor>

// The help screen's colours: the contact cards' icon circles and the FAQ tiles.
namespace HelpPalette {

inline QColor card() { return AppColors::white(); }
inline QColor cardEdge() { return AppColors::grey200(); }
inline QColor subtitle() { return AppColors::grey600(); }
inline QColor chatIcon() { return AppColors::green900(); }
inline QColor chatTint() { return AppColors::green50(); }
inline QColor mailIcon() { return AppColors::orange(); }
inline QColor mailTint() { return AppColors::orange50(); }
inline QColor callIcon() { return AppColors::blue(); }
inline QColor callTint() { return AppColors::blue50(); }
inline QColor reportIcon() { return AppColors::purple(); }
inline QColor reportTint() { return AppColors::lavenderMist(); }
inline QColor faqDivider() { return AppColors::grey200(); }
inline QColor faqArrowCircle() { return AppColors::grey100(); }
inline QColor faqArrowCircleOpen() { return AppColors::grey300(); }
inline QColor faqAnswer() { return AppColors::grey600(); }

} // namespace HelpPalette
