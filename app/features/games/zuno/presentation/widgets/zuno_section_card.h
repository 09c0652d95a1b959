#pragma once

#include "app/features/games/zuno/domain/models/zuno_section.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"

#include <functional>

// One section of the list: its number and name, and a square button that plays it when unlocked or shows
// a lock that does nothing. The card itself has no action.
class ZunoSectionCard : public AppPressedContainer {
    Q_OBJECT
public:
    ZunoSectionCard(const ZunoSection &section, bool isUnlocked, std::function<void()> onTap, QWidget *parent = nullptr);

    int sectionId() const { return m_sectionId; }
    bool isUnlocked() const { return m_unlocked; }
    AppPressedContainer *playButton() const { return m_button; }

private:
    int m_sectionId;
    bool m_unlocked;
    AppPressedContainer *m_button;
};
