/*
 * Checks the kit's state views. The tests cover the retry button of AppEmptyState in design units
 * at two scales, the filled Retry button of AppErrorView, and AppShimmer's sweep colours, cached
 * shape, sizing and stopped animation after removal. ShimmerLoading's cross-fade between skeleton
 * and content is checked both ways and with instant motion. Views sit either in a RootFixture page
 * or in a plain host shown with activateForTest. Animations are driven by setting their current
 * time directly rather than by waiting.
 */
#include "app/shared/widgets/buttons/app_button.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/states/app_empty_state.h"
#include "app/shared/widgets/states/app_error_view.h"
#include "app/shared/widgets/states/app_shimmer.h"
#include "app/core/theme/app_motion.h"
#include "app/shared/widgets/states/shimmer_loading.h"
#include "app/shared/widgets/typography/app_text.h"
#include "tests/widgets/root_fixture.h"

#include <QVariantAnimation>

#include <gtest/gtest.h>

TEST(AppEmptyState, TryAgainIs200UnitsWideAt24BelowTheMessage)
{
    // The 1161x653 window is paired with factor 0.85, giving a 170 pixel wide button and a gap of
    // 24 times 0.85, which is 20.4 and rounds to 20.
    for (const auto &[size, s] : {std::pair{QSize(1366, 768), 1.0}, std::pair{QSize(1161, 653), 0.85}}) {
        RootFixture root(size);
        int retries = 0;
        auto *state = new AppEmptyState(QStringLiteral("No players online\nTry later"), QStringLiteral("assets/images/empty.png"),
                                        [&] { ++retries; });
        // The state goes at the top of the page, ahead of the fixture's button, with stretch 1.
        root.page->box()->insertWidget(0, state, 1);
        // One event pass lets the layout settle before the geometries are read.
        QCoreApplication::processEvents();
        AppPressedContainer *b = state->retryButton();
        ASSERT_TRUE(b);
        EXPECT_EQ(b->width(), qRound(200 * s)) << s;
        // QRect::bottom() is top plus height minus one, so one more is subtracted to get the gap
        // in pixels.
        EXPECT_EQ(b->geometry().top() - state->messageView()->geometry().bottom() - 1, qRound(24 * s));
        b->activate();
        EXPECT_EQ(retries, 1);
    }
    // Without a retry callback, the test expects no button at all.
    AppEmptyState plain(QStringLiteral("Nothing here"), QStringLiteral("assets/images/empty.png"));
    EXPECT_EQ(plain.retryButton(), nullptr);
}

TEST(AppErrorView, RetryIsTheFilledKitButton)
{
    int retries = 0;
    AppErrorView view(QStringLiteral("Could not load"), [&] { ++retries; });
    ASSERT_TRUE(view.retryButton());
    EXPECT_EQ(view.retryButton()->label(), QStringLiteral("Retry"));
    EXPECT_EQ(view.retryButton()->variant(), AppButtonVariant::filled);
    view.retryButton()->activate();
    EXPECT_EQ(retries, 1);
}

TEST(AppShimmer, SweepColoursAtTheStartMiddleAndEnd)
{
    QWidget host;
    auto *bar = AppShimmer::box(20, std::nullopt, 8, &host);
    bar->setGeometry(0, 0, 300, 20);
    activateForTest(&host);
    const QColor base = QColor::fromRgba(0xFFE0E0E0), light = QColor::fromRgba(0xFFF5F5F5);
    // At v = 0 and 1 the band lies outside the shape: base everywhere.
    for (double v : {0.0, 1.0})
        for (int x : {0, 75, 150, 225, 299})
            EXPECT_EQ(bar->colorAt(QPointF(x, 10), v), base) << v << " " << x;
    // At v = 0.5 the band crosses the diagonal between 10 % and 40 % of its length; highlight at 30 %.
    EXPECT_EQ(bar->colorAt(QPointF(0.3 * 300, 0.3 * 20), 0.5), light);
    // The 5 % and 60 % points lie outside the band that crosses between 10 % and 40 %, so both
    // show the base colour.
    EXPECT_EQ(bar->colorAt(QPointF(0.05 * 300, 0.05 * 20), 0.5), base);
    EXPECT_EQ(bar->colorAt(QPointF(0.6 * 300, 0.6 * 20), 0.5), base);
    // Painted pixels follow: corners stay transparent (radius 8), the middle shows the sweep.
    bar->animation()->setCurrentTime(750);
    QImage img(bar->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    // The image starts transparent, so a corner left outside the rounded shape keeps alpha 0.
    bar->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(img.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(img.pixelColor(90, 6).rgb(), light.rgb());
    EXPECT_EQ(bar->maskBuilds(), 1);
    bar->grab();
    // grab renders again at the same size, and the count of shape builds must stay at one.
    EXPECT_EQ(bar->maskBuilds(), 1); // the shape is drawn once per size
    // Only a height: as wide as the parent allows.
    auto *column = new ScaledBox(QBoxLayout::TopToBottom, &host);
    // Only a height is given, so the width comes from the column's layout, 300.
    auto *wide = AppShimmer::box(12);
    column->box()->addWidget(wide);
    column->setGeometry(0, 40, 300, 40);
    column->show();
    // Activating the layout applies the geometry without running the event loop.
    column->box()->activate();
    EXPECT_EQ(wide->width(), 300);
    EXPECT_EQ(wide->height(), 12);
}

TEST(AppShimmer, NoAnimationRunsAfterRemoval)
{
    auto *host = new QWidget;
    auto *bar = AppShimmer::box(20, 100.0, 8, host);
    activateForTest(host);
    // A QPointer makes the animation's deletion observable.
    QPointer<QVariantAnimation> anim = bar->animation();
    EXPECT_EQ(anim->state(), QAbstractAnimation::Running);
    // Taking the bar out of the tree must stop its animation, and deleting the bar must then
    // delete the animation too.
    bar->setParent(nullptr); // removed from the tree
    EXPECT_NE(anim->state(), QAbstractAnimation::Running);
    delete bar;
    EXPECT_TRUE(anim.isNull());
    delete host;
}

// A loading view over its skeleton, shown in a window, with its content ready to come.
struct ShimmerLoadingStage {
    QWidget host;
    QWidget *skeleton = new QWidget;
    QWidget *content = new QWidget;
    // Members are initialised in declaration order, so the skeleton and content exist before the
    // loading view receives them; true starts it showing the skeleton.
    ShimmerLoading *loading = new ShimmerLoading(true, skeleton, content, &host);
    ShimmerLoadingStage()
    {
        loading->setGeometry(0, 0, 200, 100);
        activateForTest(&host);
    }
};

TEST(ShimmerLoading, FadesBothWaysButNotForTheSameView)
{
    ShimmerLoadingStage stage;
    QWidget *skeleton = stage.skeleton, *content = stage.content;
    ShimmerLoading *loading = stage.loading;
    EXPECT_EQ(loading->shownView(), skeleton);
    loading->setLoading(false);
    EXPECT_EQ(loading->animation()->duration(), 300);
    // Halfway through the 300 ms, both views are expected at about 0.5 opacity.
    loading->animation()->setCurrentTime(150);
    EXPECT_NEAR(loading->opacityOf(content), 0.5, 0.01);
    EXPECT_NEAR(loading->opacityOf(skeleton), 0.5, 0.01);
    loading->animation()->setCurrentTime(300);
    // Once the fade ends, the outgoing view is cleared and the skeleton hidden.
    EXPECT_EQ(loading->outgoingView(), nullptr);
    EXPECT_FALSE(skeleton->isVisible());
    EXPECT_DOUBLE_EQ(loading->opacityOf(content), 1);
    // Back to loading: the other way.
    loading->setLoading(true);
    loading->animation()->setCurrentTime(100);
    // At 100 of 300 ms the skeleton is still fading in, below half opacity.
    EXPECT_LT(loading->opacityOf(skeleton), 0.5);
    loading->animation()->setCurrentTime(300);
    EXPECT_EQ(loading->shownView(), skeleton);
    // A rebuild with the same view does not fade; another view does.
    loading->setLoading(false);
    loading->animation()->setCurrentTime(300);
    // Passing the view already shown must start no fade.
    loading->setContent(content);
    EXPECT_NE(loading->animation()->state(), QAbstractAnimation::Running);
    auto *other = new QWidget;
    loading->setContent(other);
    EXPECT_EQ(loading->animation()->state(), QAbstractAnimation::Running);
    EXPECT_EQ(loading->outgoingView(), content);
}

// With the kit's animations instant, a change of view ends as it starts: one view shown, no effect, nothing running.
TEST(ShimmerLoading, InstantMotionSwapsTheViewAtOnce)
{
    // The flag is set before the stage is built, so the loading view exists under instant motion.
    AppMotion::setAnimationsInstant(true);
    ShimmerLoadingStage stage;
    QWidget *skeleton = stage.skeleton, *content = stage.content;
    ShimmerLoading *loading = stage.loading;
    loading->setLoading(false);
    // The checks are gathered into bools so the global flag is switched back before anything is
    // reported, leaving later tests with normal motion.
    const bool swapped = loading->shownView() == content && content->isVisible() && !skeleton->isVisible()
                         && loading->outgoingView() == nullptr && !content->graphicsEffect()
                         && loading->animation()->state() != QAbstractAnimation::Running;
    QPointer<QWidget> replaced(content);
    loading->setContent(new QWidget);
    // Deferred deletions are flushed so a replaced view scheduled for deletion is gone and its
    // QPointer reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const bool replacedGoes = replaced.isNull() && loading->shownView()->isVisible()
                              && loading->animation()->state() != QAbstractAnimation::Running;
    AppMotion::setAnimationsInstant(false);
    EXPECT_TRUE(swapped) << "the placeholder still fades out";
    EXPECT_TRUE(replacedGoes) << "a replaced content view is kept or fades";
}
