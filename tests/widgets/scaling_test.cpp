#include "app/shared/widgets/layout/app_scaffold.h"
#include "app/shared/widgets/layout/desktop_scale.h"
#include "app/shared/widgets/layout/fit_to_height.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/layout/scale_context.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/typography/app_text.h"
#include "tests/support/rest_check.h"
#include "tests/support/widget_test_helpers.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
// A kit widget that asks for a fixed size in design units.
class DesignBlock : public ScaledWidget {
public:
    DesignBlock(double w, double h, QWidget *parent = nullptr) : ScaledWidget(parent), m_w(w), m_h(h) {}
    QSize sizeHint() const override { return QSize(px(m_w), px(m_h)); }
    int clicks = 0;
    QPoint lastClick;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        ++clicks;
        lastClick = e->position().toPoint();
    }

private:
    double m_w, m_h;
};
} // namespace

TEST(DesktopScale, ScaleForTable)
{
    struct Row { double w, h, s; } rows[] = {
        {1366, 768, 1.0}, {800, 600, 0.85}, {4000, 3000, 1.4}, {1280, 720, 1280.0 / 1366},
        {1366, 1000, 1.0}, {1920, 1080, 1.4}, {1024, 680, 0.85}, {2560, 1440, 1.4},
    };
    for (const Row &r : rows)
        EXPECT_DOUBLE_EQ(DesktopScale::scaleFor(QSizeF(r.w, r.h)), r.s) << r.w << "x" << r.h;
    EXPECT_NEAR(DesktopScale::scaleFor(QSizeF(1280, 720)), 0.937, 1e-3);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double s = DesktopScale::scaleFor(QSizeF(nan, 768));
    EXPECT_TRUE(s == DesktopScale::minScale || s == DesktopScale::maxScale);
}

TEST(ResponsiveLayout, WidthClassBoundaries)
{
    struct Row { double w; bool tablet, small, desktop; } rows[] = {
        {599.9, false, false, false}, {600, true, true, false}, {899.9, true, true, false}, {900, true, false, true},
        {std::numeric_limits<double>::quiet_NaN(), false, false, false},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(ResponsiveLayout::isTabletWidth(r.w), r.tablet) << r.w;
        EXPECT_EQ(ResponsiveLayout::isSmallTabletWidth(r.w), r.small) << r.w;
        EXPECT_EQ(ResponsiveLayout::isDesktopWidth(r.w), r.desktop) << r.w;
    }
}

TEST(DesktopScale, SubtreeSeesDesignUnitsAndFollowsResize)
{
    DesktopScale root;
    auto *box = new ScaledBox;
    auto *block = new DesignBlock(20, 20);
    box->box()->addWidget(block);
    root.setChild(box);
    root.resize(800, 600); // s = 0.85
    root.show();
    EXPECT_DOUBLE_EQ(ScaleContext::scaleOf(block), 0.85);
    EXPECT_EQ(block->sizeHint(), QSize(17, 17)); // 20 units are 17 pixels
    EXPECT_EQ(ResponsiveLayout::windowWidth(block), 800 / 0.85);
    EXPECT_TRUE(ResponsiveLayout::isDesktop(block));

    QSignalSpy spy(&root, &DesktopScale::scaleFactorChanged);
    root.resize(1366, 768);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(block->sizeHint(), QSize(20, 20));
    EXPECT_EQ(box->geometry(), QRect(0, 0, 1366, 768));

    // A narrow window is below the desktop class; its class follows on the next layout pass.
    root.resize(500, 700);
    EXPECT_DOUBLE_EQ(root.scaleFactor(), 0.85);
    EXPECT_FALSE(ResponsiveLayout::isTablet(block));
}

TEST(DesktopScale, TextFontAndDesignMarginsFollowTheScale)
{
    DesktopScale root;
    auto *box = new ScaledBox;
    box->box()->setDesignMargins(20);
    auto *text = new AppText(QStringLiteral("Hello"), AppTextVariant::bodyLarge);
    box->box()->addWidget(text);
    root.setChild(box);
    root.resize(800, 600);
    root.show();
    EXPECT_EQ(text->resolvedFont().pixelSize(), qRound(16 * 0.85));
    EXPECT_EQ(box->box()->contentsMargins().left(), 17);
    root.resize(1366, 768);
    EXPECT_EQ(text->resolvedFont().pixelSize(), 16);
    EXPECT_EQ(box->box()->contentsMargins().left(), 20);
}

TEST(ResponsiveLayout, ChoosesFromOwnWidthAndBuildsOnlyThatChild)
{
    DesktopScale root;
    auto *host = new ScaledBox(QBoxLayout::LeftToRight);
    int built[3] = {0, 0, 0};
    auto *layout = new ResponsiveLayout([&] { ++built[0]; return new QWidget; },
                                        [&] { ++built[1]; return new QWidget; },
                                        [&] { ++built[2]; return new QWidget; });
    layout->setFixedWidth(800);
    host->box()->addWidget(layout);
    host->box()->addStretch();
    root.setChild(host);
    root.resize(1400, 768);
    root.show();
    EXPECT_EQ(layout->currentSlot(), ResponsiveLayout::Slot::tablet);
    EXPECT_EQ(built[0] + built[2], 0);
    EXPECT_EQ(built[1], 1);
    // The window itself is still of the desktop class.
    EXPECT_TRUE(ResponsiveLayout::isDesktop(layout));
    layout->setFixedWidth(500);
    EXPECT_EQ(layout->currentSlot(), ResponsiveLayout::Slot::phone);
    EXPECT_EQ(built[0], 1);
    EXPECT_EQ(ResponsiveLayout::slotForWidth(900), ResponsiveLayout::Slot::desktop);
}

TEST(FitToHeight, ShrinksTallChildAndKeepsClicksInPlace)
{
    QWidget window;
    window.resize(400, 300);
    auto *fit = new FitToHeight(nullptr, &window);
    auto *column = new ScaledBox;
    auto *top = new DesignBlock(100, 300);
    auto *bottom = new DesignBlock(100, 300);
    column->box()->addWidget(top);
    column->box()->addWidget(bottom);
    fit->setChild(column);
    fit->setGeometry(0, 0, 400, 300);
    activateForTest(&window);
    // Natural height 600 in a 300 box: drawn at half size, centred, touching the top.
    EXPECT_NEAR(fit->fitFactor(), 0.5, 0.01);
    EXPECT_EQ(column->geometry().top(), 0);
    EXPECT_NEAR(column->geometry().width(), 200, 2);
    EXPECT_NEAR(column->geometry().left(), 100, 2);
    EXPECT_NEAR(column->geometry().height(), 300, 2);
    EXPECT_EQ(top->sizeHint().height(), 150);

    // A click on the lower half of the drawn column reaches the bottom block.
    clickInWindow(&window, QPoint(200, 225));
    EXPECT_EQ(bottom->clicks, 1);
    EXPECT_EQ(top->clicks, 0);
    clickInWindow(&window, QPoint(200, 10));
    EXPECT_EQ(top->clicks, 1);

    // More room: never enlarged beyond the natural size.
    fit->setGeometry(0, 0, 400, 2000);
    EXPECT_DOUBLE_EQ(fit->fitFactor(), 1.0);
    EXPECT_EQ(column->geometry().height(), 600);
}

namespace {
// A column whose design height depends on the factor it is drawn at, as rows that round their pixels and fonts
// at each scale make it: `tall` design units from `threshold` up, `short` below. Its block follows every rescale
// with a new layout request, as the home's rows do.
class SwingingColumn : public ScaledWidget {
public:
    SwingingColumn(double tall, double shortHeight, double threshold)
        : m_tall(tall), m_short(shortHeight), m_threshold(threshold)
    {
        new DesignBlock(100, 10, this);
    }
    void setHeights(double tall, double shortHeight)
    {
        m_tall = tall;
        m_short = shortHeight;
        updateGeometry();
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int) const override { return qRound((scale() >= m_threshold ? m_tall : m_short) * scale()); }
    QSize sizeHint() const override { return QSize(px(100), heightForWidth(0)); }

private:
    double m_tall, m_short, m_threshold;
};
} // namespace

TEST(FitToHeight, SettlesWhereTheChildsHeightSwingsWithItsFactor)
{
    // In a 749 box, 836.8 units ask for 0.8951 and 831.2 units for 0.9011: worked out from one another for ever, the
    // factor would swing between the two, each rescale asking for the next layout.
    QWidget window;
    window.resize(1366, 749);
    auto *fit = new FitToHeight(nullptr, &window);
    auto *column = new SwingingColumn(836.8, 831.2, 0.898);
    fit->setChild(column);
    fit->setGeometry(0, 0, 1366, 749);
    activateForTest(&window);
    RestCheck check(window);
    EXPECT_EQ(check.restlessness({}), QString());
    const int rescales = fit->rescales();
    EXPECT_LE(rescales, 6);
    // It rests at the smaller factor, where the whole column fits.
    EXPECT_NEAR(fit->fitFactor(), 749 / 836.8, 2e-3);
    EXPECT_LE(column->heightForWidth(column->width()), 749);
    EXPECT_EQ(column->geometry().top(), 0);

    // A change of content is worked out again at the same size: a shorter column fits unscaled...
    column->setHeights(600, 600);
    EXPECT_EQ(check.restlessness({}), QString());
    EXPECT_DOUBLE_EQ(fit->fitFactor(), 1.0);
    EXPECT_EQ(column->geometry().height(), 600);
    // ...a taller one shrinks to fit...
    column->setHeights(1498, 1498);
    EXPECT_EQ(check.restlessness({}), QString());
    EXPECT_NEAR(fit->fitFactor(), 0.5, 2e-3);
    EXPECT_LE(column->geometry().height(), 749);
    // ...and a new size too, where the column swings again.
    column->setHeights(836.8, 831.2);
    fit->setGeometry(0, 0, 1366, 700);
    EXPECT_EQ(check.restlessness({}), QString());
    EXPECT_LE(column->heightForWidth(column->width()), 700);
    EXPECT_GT(column->heightForWidth(column->width()), 690) << "no smaller than it needs to be";
}

TEST(AppScaffold, PadsBodyInDesignUnits)
{
    DesktopScale root;
    auto *body = new QWidget;
    auto *scaffold = new AppScaffold(body);
    root.setChild(scaffold);
    root.resize(800, 600);
    root.show();
    EXPECT_EQ(body->geometry(), QRect(14, 0, 800 - 28, 600)); // 16 units at 0.85
}

TEST(DesignBox, ASpaceTakenOutIsNoLongerTheBoxsToResize)
{
    // Taken out either way and kept alive elsewhere: a rescale of the box leaves it at the size it had.
    for (const bool byRemoveItem : {false, true}) {
        SCOPED_TRACE(byRemoveItem ? "removeItem" : "takeAt");
        DesignBox box(QBoxLayout::TopToBottom);
        box.addDesignSpacing(10);
        box.addDesignSpacing(4);
        QLayoutItem *first = box.itemAt(0);
        if (byRemoveItem)
            box.removeItem(first);
        else
            EXPECT_EQ(box.takeAt(0), first);
        const std::unique_ptr<QLayoutItem> taken(first);
        box.rescale(2);
        EXPECT_EQ(taken->sizeHint().height(), 10);
        ASSERT_EQ(box.count(), 1);
        EXPECT_EQ(box.itemAt(0)->sizeHint().height(), 8);
    }

    // Emptied and rebuilt, as a view that lays itself out again does: the deleted spaces are never touched again
    // (the sanitizer build reports the write otherwise), and the new ones follow the scale.
    DesignBox box(QBoxLayout::LeftToRight);
    for (int round = 0; round < 3; ++round) {
        while (QLayoutItem *item = box.takeAt(0))
            delete item;
        box.setDesignSpacing(12);
        box.addDesignSpacing(5);
        box.setAllDesignSpacings(6);
        box.rescale(1.5);
        ASSERT_EQ(box.count(), 1);
        EXPECT_EQ(box.itemAt(0)->sizeHint().width(), 9);
    }
}
