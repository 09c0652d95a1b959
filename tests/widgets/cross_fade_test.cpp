/*
 * Steps a CrossFade's animation by hand to check where a newly set child stands during and after
 * the fade, and that the replaced child is deleted once the fade is over.
 */
#include "app/shared/widgets/animations/cross_fade.h"
#include "tests/support/widget_test_helpers.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVariantAnimation>

#include <gtest/gtest.h>

TEST(CrossFade, ANewChildRisesAndFadesInOverASnapshotOfTheOldOne)
{
    QWidget window;
    window.resize(400, 300);
    // 200 ms with linear curves and a rise of 0.1 of the height: 300 × 0.1 = 30 pixels at the
    // start, and half of that at 100 ms.
    auto *fade = new CrossFade({200, QEasingCurve(QEasingCurve::Linear), QEasingCurve(QEasingCurve::Linear), 0.1}, &window);
    fade->setGeometry(0, 0, 400, 300);
    activateForTest(&window);

    QPointer<QWidget> first = new QWidget;
    fade->setChild(first);
    EXPECT_FALSE(fade->isFading()) << "nothing was on screen before";
    EXPECT_EQ(first->geometry(), QRect(0, 0, 400, 300));

    auto *second = new QWidget;
    fade->setChild(second);
    EXPECT_TRUE(fade->isFading());
    EXPECT_TRUE(first->isHidden());
    EXPECT_EQ(second->geometry(), QRect(0, 30, 400, 300)) << "starts a tenth of the height below";
    fade->animation()->setCurrentTime(100);
    EXPECT_EQ(second->y(), 15);
    fade->resize(400, 200);
    // After a resize to 200 high, halfway through, the offset is worked out from the new height:
    // 200 × 0.1 / 2 = 10.
    EXPECT_EQ(second->geometry(), QRect(0, 10, 400, 200)) << "a resize keeps the rise in step";
    fade->animation()->setCurrentTime(200);
    EXPECT_FALSE(fade->isFading());
    EXPECT_EQ(second->geometry(), QRect(0, 0, 400, 200));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The old child is deleted later, so the QPointer only becomes null once the posted deletions
    // have run.
    EXPECT_TRUE(first.isNull());
}
