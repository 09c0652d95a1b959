/*
 * Builds one entry of the section list: a white rounded pressable card holding the section number
 * and name, with a smaller pressable square on the right that starts the section or shows a lock.
 * The outer card is given no tap action. Only the inner button carries one, and only when the
 * section is unlocked. Colours, icon and accessible names all switch on isUnlocked.
 */
#include "app/features/games/zuno/presentation/widgets/zuno_section_card.h"

#include "app/features/games/zuno/presentation/theme/zuno_palette.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

ZunoSectionCard::ZunoSectionCard(const ZunoSection &section, bool isUnlocked, std::function<void()> onTap, QWidget *parent)
    : AppPressedContainer(nullptr, Qt::white, parent), m_sectionId(section.id), m_unlocked(isUnlocked)
{
    // Object names carry the section id, so section 2 gives "zunoSectionCard2".
    setObjectName(QStringLiteral("zunoSectionCard%1").arg(section.id));
    setShadowColor(ZunoPalette::grey300());
    setRadius(20);
    setPadding(QMarginsF(20, 16, 16, 16));

    auto *row = new ScaledBox(QBoxLayout::LeftToRight);
    row->box()->setDesignSpacing(12);
    auto *texts = new ScaledBox(QBoxLayout::TopToBottom);
    texts->box()->setDesignSpacing(4);
    auto *number = new AppText(QStringLiteral("SECTION %1").arg(section.id), AppTextVariant::labelMedium);
    number->setFontWeight(800);
    number->setColor(isUnlocked ? ZunoPalette::pink() : ZunoPalette::grey500());
    texts->box()->addWidget(number);
    auto *name = new AppText(section.name, AppTextVariant::titleLarge);
    name->setObjectName(QStringLiteral("zunoSectionName"));
    name->setFontFamily(QStringLiteral("din_rounded"));
    name->setFontWeight(800);
    name->setColor(isUnlocked ? ZunoPalette::grey900() : ZunoPalette::grey500());
    texts->box()->addWidget(name);
    // The text column ignores the mouse, so a press on it falls through to the widgets beneath.
    texts->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->box()->addWidget(texts, 1, Qt::AlignVCenter);

    // The icon ignores the mouse so presses reach the square button around it.
    auto *icon = new AppIcon(isUnlocked ? QStringLiteral("play_arrow") : QStringLiteral("lock"), 28, Qt::white);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_button = new AppPressedContainer(icon, isUnlocked ? ZunoPalette::pink() : ZunoPalette::grey400());
    m_button->setObjectName(isUnlocked ? QStringLiteral("zunoSectionPlay") : QStringLiteral("zunoSectionLocked"));
    m_button->setAccessibleName(isUnlocked ? QStringLiteral("Play section %1").arg(section.id)
                                           : QStringLiteral("Section %1 locked").arg(section.id));
    m_button->setRadius(14);
    m_button->setPadding(QMarginsF(12, 12, 12, 12));
    // A locked section's button stays a button, off until the section opens.
    m_button->setOnTap(isUnlocked ? std::move(onTap) : std::function<void()>());
    row->box()->addWidget(m_button, 0, Qt::AlignVCenter);
    setChild(row);
}
