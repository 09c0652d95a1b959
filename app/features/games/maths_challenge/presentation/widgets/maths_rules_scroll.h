#pragma once

#include "app/shared/widgets/painting/decorative_scroll.h"

// The hub's rules on a parchment scroll that unrolls over 1.2 s: its title, its motto and the two rules.
class MathsRulesScroll : public DecorativeScroll {
    Q_OBJECT
public:
    explicit MathsRulesScroll(QWidget *parent = nullptr);
};
