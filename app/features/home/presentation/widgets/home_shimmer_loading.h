#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

// The home tab's loading skeleton: shimmering shapes of the header, the streak card, the games title and
// two rows of two game cards.
class HomeShimmerLoading : public ScaledWidget {
    Q_OBJECT
public:
    explicit HomeShimmerLoading(QWidget *parent = nullptr);

protected:
    void placeChildren() override;

private:
    QWidget *m_column;
};
