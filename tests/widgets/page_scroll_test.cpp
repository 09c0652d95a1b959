#include "app/shared/widgets/layout/centered_scroll_column.h"
#include "app/shared/widgets/layout/design_box.h"
#include "tests/support/widget_test_helpers.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

TEST(PageScroll, APageShowsNoScrollBarAndTheWheelStillScrollsIt)
{
    CenteredScrollColumn page(600, 16);
    auto *tall = new QWidget;
    tall->setMinimumHeight(3000);
    page.column()->addWidget(tall);
    page.resize(700, 500);
    activateForTest(&page);
    QApplication::processEvents();

    QScrollArea *area = page.scrollArea();
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    ASSERT_GT(area->verticalScrollBar()->maximum(), 0);

    const QPointF at(350, 250);
    QWheelEvent wheel(at, area->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(area->viewport(), &wheel);
    EXPECT_GT(area->verticalScrollBar()->value(), 0);
}
