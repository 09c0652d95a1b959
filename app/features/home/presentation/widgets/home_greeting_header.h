#pragma once

#include "app/core/providers/provider_container.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <functional>

class AppText;
class AvatarCircle;
class HoverNudge;

// The home tab's greeting: avatar, "Hi, <first name> 👋", the school badge when there is one, "Ready to
// learn today?", and the learner's total XP at the right. On small tablets a menu button opens the shell's
// drawer; on desktop widths the whole header sits in a panel that rises under the mouse.
class HomeGreetingHeader : public ScaledWidget {
    Q_OBJECT
public:
    HomeGreetingHeader(ProviderContainer &container, std::function<void()> openDrawer, QWidget *parent = nullptr);

    QString greeting() const;
    QString xpText() const;
    bool hasInstitutionBadge() const { return m_hasBadge; }
    QWidget *menuButton() const { return m_menu; }
    AvatarCircle *avatar() const { return m_avatar; }
    // False while the total XP is not known yet: the pill shows no figure then.
    bool isXpKnown() const;
    // True once the users row and the total XP are in: the header then shows what it keeps.
    bool isContentKnown() const { return !m_rowLoading && isXpKnown(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    // What the header knows may have changed (see isContentKnown).
    void contentKnownChanged();

protected:
    void placeChildren() override;
    void scaleChanged() override;

private:
    class Panel;
    ProviderContainer &m_container;
    std::function<void()> m_openDrawer;
    QWidget *m_root = nullptr;
    QWidget *m_menu = nullptr;
    AppText *m_greeting = nullptr;
    AppText *m_xp = nullptr;
    AvatarCircle *m_avatar = nullptr;
    bool m_rowLoading = false;
    bool m_hasBadge = false;
    int m_builtClass = -1;
    bool m_rebuildQueued = false;
    Subscription m_userSubscription;
    Subscription m_xpSubscription;
    Subscription m_rowSubscription;

    void rebuild();
    void refreshXp();
    int widthClass() const;
};
