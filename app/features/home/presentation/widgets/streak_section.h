#pragma once

#include "app/core/providers/provider_container.h"
#include "app/shared/widgets/layout/scaled_widget.h"

class AssetImage;
class StreakCard;

// The free band the home leaves above the streak card, the card, and the waving illustration laid over the
// card's top right corner reaching up into the band (the section is tall enough that nothing clips it).
class StreakSection : public ScaledWidget {
    Q_OBJECT
public:
    StreakSection(ProviderContainer &container, QWidget *parent = nullptr);

    StreakCard *card() const { return m_card; }
    AssetImage *illustration() const { return m_illustration; }
    // Band above the card: 85 phone, 130 tablet, 120 desktop (design units).
    double band() const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

private:
    StreakCard *m_card;
    AssetImage *m_illustration;
    void placeChildren() override;
};
