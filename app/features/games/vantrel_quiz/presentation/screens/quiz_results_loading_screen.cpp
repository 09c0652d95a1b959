/*
 * Builds a placeholder results page: a header titled Calculating Results above shimmer boxes
 * stacked top to bottom. The second row is a pair of boxes sharing the width equally, and a
 * trailing stretch keeps the blocks at the top. The screen keeps no state beyond the header
 * pointer.
 */
#include "app/features/games/vantrel_quiz/presentation/screens/quiz_results_loading_screen.h"

#include "app/core/theme/app_theme.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/navigation/app_header.h"
#include "app/shared/widgets/states/app_shimmer.h"

#include <QPainter>
#include <QVBoxLayout>

QuizResultsLoadingScreen::QuizResultsLoadingScreen(std::function<void()> onBack, QWidget *parent)
    : ScaledWidget(parent), m_header(new AppHeader(QStringLiteral("Calculating Results...")))
{
    setObjectName(QStringLiteral("quizResultsLoadingScreen"));
    // An empty callback leaves the header's back action unset.
    if (onBack)
        m_header->setOnBack(std::move(onBack));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_header);
    auto *blocks = new ScaledBox(QBoxLayout::TopToBottom);
    blocks->box()->setDesignMargins(16, 8, 16, 16);
    blocks->box()->setDesignSpacing(16);
    blocks->box()->addWidget(AppShimmer::box(200, std::nullopt, 20));
    auto *pair = new ScaledBox(QBoxLayout::LeftToRight);
    pair->box()->setDesignSpacing(16);
    // Both boxes have stretch 1, so each takes half of the row minus the 16-pixel gap.
    pair->box()->addWidget(AppShimmer::box(100, std::nullopt, 16), 1);
    pair->box()->addWidget(AppShimmer::box(100, std::nullopt, 16), 1);
    blocks->box()->addWidget(pair);
    blocks->box()->addWidget(AppShimmer::box(150, std::nullopt, 20));
    blocks->box()->addWidget(AppShimmer::box(300, std::nullopt, 20));
    blocks->box()->addStretch(1);
    layout->addWidget(blocks, 1);
}

void QuizResultsLoadingScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), theme().scaffoldBackgroundColor);
}
