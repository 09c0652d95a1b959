/*
 * Checks that reading sharedPreferencesProvider without an override throws a logic_error with the
 * expected text. It also checks that a ProviderScope deletes its view before its container, so the
 * view's destructor still sees valueProvider alive. valueProvider sets liveValue to 1 when built
 * and back to 0 when disposed, and View's destructor copies it into seenAtDestruction.
 */
#include "app/core/providers/provider_scope.h"
#include "app/core/providers/shared_preferences_provider.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(SharedPreferencesProviderTest, FailsWithoutItsOverride)
{
    ProviderContainer container;
    try {
        container.read(sharedPreferencesProvider);
        FAIL() << "read without override";
    } catch (const std::logic_error &e) {
        const QString text = QString::fromUtf8(e.what());
        EXPECT_TRUE(text.contains(QStringLiteral("unimplemented")));
        EXPECT_TRUE(text.contains(QStringLiteral("must be overridden in the provider container")));
    }
}

int liveValue = 0;
int seenAtDestruction = -1;
const Provider<int> valueProvider("valueProvider", [](Ref &ref) {
    liveValue = 1;
    ref.onDispose([] { liveValue = 0; });
    return 5;
});
// A view that uses its container until its own destruction.
struct View : QWidget {
    // The subscription keeps valueProvider built for as long as the view lives.
    explicit View(ProviderContainer &c) : subscription(c.listen<int>(valueProvider, [](const int &) {})) {}
    ~View() override { seenAtDestruction = liveValue; }
    Subscription subscription;
};

TEST(ProviderScopeTest, DestroysTheViewBeforeTheContainer)
{
    {
        auto *scope = new ProviderScope(std::make_unique<ProviderContainer>(),
                                        [](ProviderContainer &c) { return new View(c); });
        delete scope;
    }
    EXPECT_EQ(seenAtDestruction, 1);
    EXPECT_EQ(liveValue, 0);
}

} // namespace
