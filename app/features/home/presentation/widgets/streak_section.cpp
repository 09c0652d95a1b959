/*
 * Lays out the streak section by hand. The card sits below a band whose height depends on the
 * window width, and the illustration sits over the card's top right, rising into that band.
 * heightForWidth and placeChildren both start from band(), so the reported height and the card's
 * position stay in step.
 */
#include "app/features/home/presentation/widgets/streak_section.h"

#include "app/core/config/asset_images.h"
#include "app/features/home/presentation/widgets/fire_text.h"
#include "app/features/home/presentation/widgets/streak_card.h"
#include "app/shared/widgets/images/asset_image.h"
#include "app/shared/widgets/layout/responsive_layout.h"

StreakSection::StreakSection(ProviderContainer &container, QWidget *parent) : ScaledWidget(parent)
{
    m_card = new StreakCard(container, this);
    m_illustration = new AssetImage(AssetImages::waveKid, 100, this);
    m_illustration->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Raising it here and again after each layout keeps the image drawn above the card.
    m_illustration->raise();
}

double StreakSection::band() const
{
    const double w = ResponsiveLayout::windowWidth(this);
    if (ResponsiveLayout::isDesktopWidth(w))
        return 120;
    // A window that is neither desktop nor tablet wide gets the phone band of 85.
    return ResponsiveLayout::isTabletWidth(w) ? 130 : 85;
}

int StreakSection::heightForWidth(int width) const { return px(band()) + m_card->heightForWidth(width); }

QSize StreakSection::sizeHint() const { return QSize(m_card->sizeHint().width(), heightForWidth(m_card->sizeHint().width())); }

void StreakSection::placeChildren()
{
    const double w = ResponsiveLayout::windowWidth(this);
    const bool desktop = ResponsiveLayout::isDesktopWidth(w);
    const bool tablet = ResponsiveLayout::isTabletWidth(w);
    const int top = px(band());
    m_card->setGeometry(0, top, width(), m_card->heightForWidth(width()));
    const double side = tablet ? 150 : 100;
    const double rise = tablet ? 120 : 82;
    // Example on a phone: inset -10 makes width() - s - px(-10) larger than width() - s, so the
    // min below picks width() - s.
    const double inset = desktop ? 10 : tablet ? 0 : -10; // from the right edge; negative reaches beyond it
    m_illustration->setDesignHeight(side);
    const int s = px(side);
    // Beyond the right edge on phones only as far as the section's own width allows.
    const int x = std::min(width() - s, width() - s - px(inset));
    // On a phone, side 100 and rise 82 put the image's top 82 units above the card, so its lowest
    // 18 units overlap the card.
    m_illustration->setGeometry(x, top - px(rise), s, s);
    m_illustration->raise();
}
