#pragma once

#include "app/features/home/presentation/widgets/game_card.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <functional>

class QVariantAnimation;

// The games: a title row with a "PLAY" pill that a light sweep runs over a few times, and the four game
// cards (one row of four on desktop widths, two rows of two below). A lifted card is drawn by an overlay
// above the others.
class FunGamesSection : public ScaledWidget {
    Q_OBJECT
public:
    using Open = std::function<void(const QString &route)>;

    FunGamesSection(Open open, QWidget *parent = nullptr);

    // The four cards of the home, in order.
    static QList<GameCardInfo> cardInfos();
    QList<GameCard *> cards() const { return m_cards; }
    QVariantAnimation *pillSweep() const { return m_sweep; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

private:
    class Overlay;
    class PlayPill;
    QWidget *m_title;
    PlayPill *m_pill;
    QList<GameCard *> m_cards;
    Overlay *m_overlay;
    QVariantAnimation *m_sweep;

    int columns() const;
    double aspect() const;
    double cardGap() const;
    int titleWidth(int width) const;
    int titleHeight(int width) const;
    void placeChildren() override;
};
