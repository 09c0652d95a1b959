#include "app/core/providers/provider_container.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/routing/page_transition.h"
#include "tests/support/widget_test_helpers.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// A page of one colour, which the test changes while a fade runs.
class SolidPage : public QWidget {
public:
    explicit SolidPage(QColor colour) : m_colour(colour) {}
    void setColour(QColor colour)
    {
        m_colour = colour;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_colour); }

private:
    QColor m_colour;
};

// A router over a blue page that switches at once and a red one that fades in over 400 ms, in a shown window.
struct FadeHarness {
    ProviderContainer container;
    QWidget window;
    std::unique_ptr<AppRouter> router;
    QPointer<SolidPage> below, fading;

    FadeHarness()
    {
        RouteDefinition plain;
        plain.path = QStringLiteral("/below");
        plain.build = [this](ProviderContainer &, const RouteMatch &) { return below = new SolidPage(Qt::blue); };
        RouteDefinition fade;
        fade.path = QStringLiteral("/fading");
        fade.pageKind = PageKind::fade;
        fade.transitionDuration = 400ms;
        fade.build = [this](ProviderContainer &, const RouteMatch &) { return fading = new SolidPage(Qt::red); };
        router = std::make_unique<AppRouter>(container, std::vector<RouteDefinition>{plain, fade}, nullptr);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(router->navigator());
        window.resize(200, 120);
        activateForTest(&window); // a fade runs only on a shown navigator
    }
    // The fade held at half its time, where each page shows at half opacity.
    PageTransition *holdFadeHalfway()
    {
        PageTransition *fade = router->currentTransition();
        if (!fade)
            return nullptr;
        fade->animation()->pause();
        fade->animation()->setCurrentTime(200);
        return fade;
    }
    // The middle pixel of the window as Qt paints it now: the pages, then the fade's layer over them.
    QRgb shown()
    {
        QCoreApplication::processEvents();
        return window.grab().toImage().pixel(100, 60);
    }
};

QRgb halfAndHalf(QColor a, QColor b)
{
    return qRgb((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

void expectNear(QRgb actual, QRgb expected)
{
    EXPECT_NEAR(qRed(actual), qRed(expected), 2);
    EXPECT_NEAR(qGreen(actual), qGreen(expected), 2);
    EXPECT_NEAR(qBlue(actual), qBlue(expected), 2);
}

// The page shown after the navigation is live throughout its fade, on the way in and on the way back: a change it
// makes in the middle of the fade is in the fade's next frame, blended with the page going away.
TEST(PageTransition, AFadeShowsTheLivePageAsItIsAtEachFrame)
{
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "back" : "forward");
        FadeHarness h;
        h.router->go(QStringLiteral("/below"));
        h.router->push(QStringLiteral("/fading"));
        if (back) {
            h.router->currentTransition()->animation()->setCurrentTime(400);
            QCoreApplication::processEvents();
            ASSERT_TRUE(h.router->pop());
        }
        PageTransition *fade = h.holdFadeHalfway();
        ASSERT_TRUE(fade);
        ASSERT_NEAR(fade->fadingOpacity(), 0.5, 1e-3);
        expectNear(h.shown(), halfAndHalf(Qt::blue, Qt::red));

        // The live page changes; the page going away keeps the look it left with.
        SolidPage *live = back ? h.below.data() : h.fading.data();
        ASSERT_TRUE(live);
        live->setColour(Qt::green);
        expectNear(h.shown(), halfAndHalf(back ? QColor(Qt::green) : QColor(Qt::blue), back ? QColor(Qt::red) : QColor(Qt::green)));

        fade->animation()->setCurrentTime(back ? 0 : 400);
        expectNear(h.shown(), back ? qRgb(255, 0, 0) : qRgb(0, 255, 0));
    }
}

} // namespace
