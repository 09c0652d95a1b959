#include "app/core/providers/provider_container.h"
#include "tests/support/fake_time.h"

#include <gtest/gtest.h>

namespace {

int baseBuilds = 0;
int derivedBuilds = 0;
QStringList disposed;

const Provider<int> baseProvider("baseProvider", [](Ref &ref) {
    ++baseBuilds;
    ref.onDispose([] { disposed << QStringLiteral("base"); });
    return 10;
});
const Provider<int> derivedProvider("derivedProvider", [](Ref &ref) {
    ++derivedBuilds;
    ref.onDispose([] { disposed << QStringLiteral("derived"); });
    return ref.watch(baseProvider) * 2;
});
const Provider<int> unimplementedProvider("unimplementedProvider", [](Ref &) -> int {
    throw std::logic_error("unimplementedProvider must be overridden in the provider container");
});

struct RecordingObserver : ProviderObserver {
    QStringList events;
    void didAddProvider(const ProviderBase &p, const QString &v) override { events << "add " + p.name() + "=" + v; }
    void didUpdateProvider(const ProviderBase &p, const QString &o, const QString &n) override
    {
        events << "update " + p.name() + " " + o + "->" + n;
    }
    void didDisposeProvider(const ProviderBase &p) override { events << "dispose " + p.name(); }
};

class ProviderContainerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        baseBuilds = derivedBuilds = 0;
        disposed.clear();
    }
};

} // namespace

TEST_F(ProviderContainerTest, LazyCachedAndInvalidationDisposesDependents)
{
    auto observer = std::make_shared<RecordingObserver>();
    ProviderContainer container({}, {observer});
    EXPECT_EQ(baseBuilds, 0);
    EXPECT_EQ(container.read(derivedProvider), 20);
    EXPECT_EQ(container.read(derivedProvider), 20);
    EXPECT_EQ(baseBuilds, 1);
    EXPECT_EQ(derivedBuilds, 1);

    container.invalidate(baseProvider);
    // Dependents go first, as on container disposal: their disposers may still use the dependency.
    EXPECT_EQ(disposed, (QStringList{"derived", "base"}));
    EXPECT_FALSE(container.exists(derivedProvider));
    EXPECT_EQ(container.read(derivedProvider), 20);
    EXPECT_EQ(derivedBuilds, 2);
    EXPECT_EQ(observer->events.first(), QStringLiteral("add baseProvider=10"));
    EXPECT_TRUE(observer->events.contains(QStringLiteral("dispose derivedProvider")));
}

TEST_F(ProviderContainerTest, OverridesReplaceFactoriesAndMissingOverridesFail)
{
    ProviderContainer container({overrideWithValue(baseProvider, 5)});
    EXPECT_EQ(container.read(derivedProvider), 10);
    EXPECT_EQ(baseBuilds, 0);
    EXPECT_THROW(container.read(unimplementedProvider), std::logic_error);
    ProviderContainer withOverride({overrideWithValue(unimplementedProvider, 3)});
    EXPECT_EQ(withOverride.read(unimplementedProvider), 3);
}

TEST_F(ProviderContainerTest, DisposalRunsEveryDisposerNewestFirst)
{
    {
        ProviderContainer container;
        container.read(derivedProvider);
    }
    EXPECT_EQ(disposed, (QStringList{"derived", "base"}));
}

TEST_F(ProviderContainerTest, ListenersCancelledMidNotificationOrOutlivingTheContainerAreSafe)
{
    ProviderContainer container;
    QStringList calls;
    Subscription second;
    Subscription first = container.listen<int>(derivedProvider, [&](const int &v) {
        calls << QStringLiteral("first %1").arg(v);
        second.cancel(); // e.g. the first listener tears down the owner of the second
    });
    second = container.listen<int>(derivedProvider, [&](const int &v) { calls << QStringLiteral("second %1").arg(v); });
    container.invalidate(baseProvider);
    EXPECT_EQ(calls, (QStringList{"first 20"}));
    EXPECT_EQ(container.read(derivedProvider), 20); // rebuilt at once because it is listened

    Subscription outliving;
    {
        ProviderContainer shortLived;
        outliving = shortLived.listen<int>(baseProvider, [](const int &) {});
    }
    outliving.cancel(); // must not touch the destroyed container
    EXPECT_FALSE(outliving.active());
}

TEST_F(ProviderContainerTest, FutureProviderGoesFromLoadingToDataAndNotifiesListeners)
{
    FakeTime time;
    const FutureProvider<QString> greeting("greeting", [&time](Ref &) -> QCoro::Task<QString> {
        co_await time.sleep(std::chrono::milliseconds(100));
        co_return QStringLiteral("hello");
    });
    const Provider<QString> shout("shout", [&greeting](Ref &ref) {
        const auto value = ref.watch(greeting);
        return value.hasData() ? value.value().toUpper() : QStringLiteral("...");
    });
    auto observer = std::make_shared<RecordingObserver>();
    ProviderContainer container({}, {observer});
    QStringList heard;
    auto sub = container.listen<QString>(shout, [&](const QString &v) { heard << v; }, true);
    EXPECT_TRUE(container.read(greeting).isLoading());
    time.advance(std::chrono::milliseconds(100));
    EXPECT_EQ(container.read(greeting).value(), QStringLiteral("hello"));
    EXPECT_EQ(heard, (QStringList{"...", "HELLO"})) << "a listened dependent is rebuilt when its dependency changes";
    EXPECT_TRUE(std::any_of(observer->events.begin(), observer->events.end(),
                            [](const QString &e) { return e.startsWith(QStringLiteral("update greeting")); }));
}

TEST_F(ProviderContainerTest, StreamProviderFollowsItsStream)
{
    Stream<int> source;
    const StreamProvider<int> numbers("numbers", [&source](Ref &) { return source; });
    ProviderContainer container;
    EXPECT_TRUE(container.read(numbers).isLoading());
    source.add(4);
    FakeTime::flush();
    EXPECT_EQ(container.read(numbers).value(), 4);
    source.addError({QStringLiteral("gone"), {}});
    FakeTime::flush();
    EXPECT_EQ(container.read(numbers).errorMessage(), QStringLiteral("gone"));
    container.invalidate(numbers);
    EXPECT_FALSE(source.hasListeners()) << "disposal cancels the subscription";
}
