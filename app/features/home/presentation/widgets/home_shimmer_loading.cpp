/*
 * Builds the home tab's loading skeleton from shimmer boxes laid out like the real page. The page
 * has a header row of an avatar, two text bars and a round button, then a tall streak block, a
 * title row and a grid of four cards. Everything sits in a HomeStack at most 1000 design units
 * wide with 20 units of padding. CardPlaceholders answers height-for-width, so the stack can give
 * the grid its height at the column width. placeChildren only stretches the stack over the whole
 * widget.
 */
#include "app/features/home/presentation/widgets/home_shimmer_loading.h"

#include "app/features/home/presentation/widgets/home_stack.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/states/app_shimmer.h"

namespace {

// Two rows of two card placeholders at the game cards' aspect ratio.
class CardPlaceholders : public ScaledWidget {
public:
    // The four boxes are parented here once; placeChildren sets their geometry, so the sizes
    // passed to AppShimmer::box do not decide where they end up.
    CardPlaceholders()
    {
        for (int i = 0; i < 4; ++i)
            m_cards << AppShimmer::box(std::numeric_limits<double>::infinity(), std::nullopt, 24, this);
    }
    bool hasHeightForWidth() const override { return true; }
    // Two card rows plus one 16-unit gap, each card half the width less the gap, divided by the
    // aspect. Example at a scale where px(16) is 16, width 600 on a phone: (600-16)/2 = 292,
    // 292/1.15 = 253.9 truncated to 253, so 2*253+16 = 522.
    int heightForWidth(int width) const override
    {
        const int cardH = int(((width - px(16)) / 2.0) / aspect());
        return 2 * cardH + px(16);
    }
    QSize sizeHint() const override { return QSize(px(600), heightForWidth(px(600))); }

protected:
    // Uses the same arithmetic as heightForWidth. Card i goes to column i % 2 and row i / 2, so
    // cards 0 and 1 share the top row and 2 and 3 the bottom.
    void placeChildren() override
    {
        const int gap = px(16);
        const int cardW = (width() - gap) / 2;
        const int cardH = int(cardW / aspect());
        for (int i = 0; i < 4; ++i)
            m_cards[i]->setGeometry((i % 2) * (cardW + gap), (i / 2) * (cardH + gap), cardW, cardH);
    }

private:
    QList<AppShimmer *> m_cards;
    // Width over height: tablets get the lower ratio, so their cards are a little taller for the
    // same width.
    double aspect() const { return ResponsiveLayout::isTablet(this) ? 1.1 : 1.15; }
};

} // namespace

HomeShimmerLoading::HomeShimmerLoading(QWidget *parent) : ScaledWidget(parent)
{
    // Read once here, so the tablet gap after the header and the taller streak block are fixed
    // when the skeleton is built.
    const bool tablet = ResponsiveLayout::isTablet(this);
    auto *column = new HomeStack(1000, this);
    column->setPadding(QMarginsF(20, 20, 20, 20));
    auto *header = new ScaledBox(QBoxLayout::LeftToRight);
    header->box()->setDesignSpacing(12);
    header->box()->addWidget(AppShimmer::box(48, 48, 24));
    auto *texts = new ScaledBox;
    texts->box()->setDesignSpacing(8);
    texts->box()->addWidget(AppShimmer::box(14, 60, 7));
    texts->box()->addWidget(AppShimmer::box(20, 120, 10));
    header->box()->addWidget(texts);
    header->box()->addStretch();
    header->box()->addWidget(AppShimmer::box(40, 40, 20), 0, Qt::AlignVCenter);
    column->addWidget(header);
    column->addSpace(tablet ? 85 : 65);
    column->addWidget(AppShimmer::box(tablet ? 140 : 120, std::nullopt, 28));
    column->addSpace(24);
    auto *title = new ScaledBox(QBoxLayout::LeftToRight);
    title->box()->setDesignSpacing(12);
    title->box()->addWidget(AppShimmer::box(28, 140, 8));
    title->box()->addWidget(AppShimmer::box(28, 70, 14));
    title->box()->addStretch();
    column->addWidget(title);
    column->addSpace(16);
    column->addWidget(new CardPlaceholders);
    m_column = column;
}

void HomeShimmerLoading::placeChildren() { m_column->setGeometry(rect()); }
