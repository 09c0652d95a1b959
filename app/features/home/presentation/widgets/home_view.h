#pragma once

#include "app/core/providers/provider_container.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <functional>

class CompetitionsCard;
class FunGamesSection;
class HomeGreetingHeader;
class ResponsiveLayout;
class StreakSection;

// The Home tab: greeting header, streak section, the competitions card for school pupils and the games.
// On desktop widths it is scaled down to fit the window's height and does not scroll; narrower, the header
// stays on top and the rest scrolls beneath it.
class HomeView : public ScaledWidget {
    Q_OBJECT
public:
    using Open = std::function<void(const QString &route)>;

    HomeView(ProviderContainer &container, Open open, std::function<void()> openDrawer, QWidget *parent = nullptr);

    HomeGreetingHeader *header() const;
    StreakSection *streakSection() const;
    CompetitionsCard *competitionsCard() const;
    FunGamesSection *games() const;
    // True once every part shows what it keeps: the users row, the XP, the streak row and a pupil's competitions
    // are in.
    bool isContentKnown() const;

signals:
    void contentKnownChanged();

protected:
    void placeChildren() override;

private:
    ProviderContainer &m_container;
    Open m_open;
    std::function<void()> m_openDrawer;
    ResponsiveLayout *m_layout;
    QWidget *build(bool desktop);
};
