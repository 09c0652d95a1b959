// The link back to the container: it reaches the container while the container is in use, and refuses from the
// first step of its disposal on, whichever order the values were built in.

#include "app/core/providers/container_link.h"
#include "app/core/providers/provider_container.h"
#include "tests/support/build_paths.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// What a link saw while the container was being disposed.
struct LinkProbe {
    std::optional<ContainerLink> link;
    bool disposerRan = false;
    bool aliveDuringDisposal = true;
    bool readRefused = false;
};

const Provider<std::shared_ptr<LinkProbe>> linkProbeProvider(
    QStringLiteral("linkProbeProvider"), [](Ref &) { return std::make_shared<LinkProbe>(); });

const Provider<int> linkedValueProvider(QStringLiteral("linkedValueProvider"), [](Ref &) { return 7; });

// Hands its link to the probe, as a service's callback or a waiting job keeps it.
const Provider<int> linkHolderProvider(QStringLiteral("linkHolderProvider"), [](Ref &ref) {
    ref.read(linkProbeProvider)->link.emplace(ref);
    return 1;
});

// Uses the holder's link from its own disposer, as a flow stopping at exit does.
const Provider<int> linkUserProvider(QStringLiteral("linkUserProvider"), [](Ref &ref) {
    std::shared_ptr<LinkProbe> probe = ref.read(linkProbeProvider);
    ref.onDispose([probe]() {
        probe->disposerRan = true;
        if (!probe->link)
            return;
        probe->aliveDuringDisposal = probe->link->alive();
        try {
            (void)probe->link->read(linkedValueProvider);
        } catch (const ContainerGone &) {
            probe->readRefused = true;
        }
    });
    return 2;
});

} // namespace

TEST(ContainerLinkTest, RefusesFromTheStartOfDisposalWhicheverValueWasBuiltFirst)
{
    for (const bool holderFirst : {true, false}) {
        SCOPED_TRACE(holderFirst ? "the link's value built before its user" : "the link's value built after its user");
        auto probe = std::make_shared<LinkProbe>();
        ProviderContainer container({overrideWithValue(linkProbeProvider, probe)});
        EXPECT_EQ(container.read(linkedValueProvider), 7);
        if (holderFirst) {
            (void)container.read(linkHolderProvider);
            (void)container.read(linkUserProvider);
        } else {
            (void)container.read(linkUserProvider);
            (void)container.read(linkHolderProvider);
        }
        ASSERT_TRUE(probe->link);
        EXPECT_TRUE(probe->link->alive());
        EXPECT_EQ(probe->link->read(linkedValueProvider), 7);

        container.dispose();
        EXPECT_TRUE(probe->disposerRan);
        EXPECT_FALSE(probe->aliveDuringDisposal);
        EXPECT_TRUE(probe->readRefused);
        EXPECT_FALSE(probe->link->alive());
        EXPECT_THROW((void)probe->link->container(), ContainerGone);
    }
}

TEST(ContainerLinkTest, OutlivesItsValueButNotTheContainer)
{
    auto probe = std::make_shared<LinkProbe>();
    auto container = std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{overrideWithValue(linkProbeProvider, probe)});
    (void)container->read(linkHolderProvider);
    const ContainerLink link = *probe->link;

    // A value read once and kept by its view after the container let it go still reaches the container in use.
    container->invalidate(linkHolderProvider);
    EXPECT_TRUE(link.alive());
    EXPECT_EQ(link.read(linkedValueProvider), 7);

    container.reset();
    EXPECT_FALSE(link.alive());
    EXPECT_THROW((void)link.read(linkedValueProvider), ContainerGone);
}

// The idiom a newcomer copies from the nearest provider: a provider's file (and its own header) keeps no raw
// pointer to the container, no reference member to it, and hands it to no object it makes.
TEST(ContainerLinkTest, NoProviderFileKeepsTheContainerOtherThanThroughALink)
{
    const QRegularExpression definesProvider(QStringLiteral(R"(^\s*(static\s+)?const\s+\w*Provider\w*<)"),
                                             QRegularExpression::MultilineOption);
    const QRegularExpression keepsContainer(QStringLiteral(
        R"(ProviderContainer\s*\*|&\s*ref\.container\(\)|ProviderContainer\s*&\s*\w+_\s*;|)"
        R"(make_(shared|unique)<[^;]*?[(,]\s*ref\.container\(\)\s*[,)])"));
    const auto text = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    QStringList offenders;
    int providerFiles = 0;
    QDirIterator it(sourcePath(QStringLiteral("app")), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString source = text(path);
        if (!source.contains(definesProvider))
            continue;
        ++providerFiles;
        const QFileInfo info(path);
        const QString header = info.path() + u'/' + info.completeBaseName() + QStringLiteral(".h");
        const QString ownHeader = info.suffix() == QStringLiteral("cpp") ? text(header) : QString();
        if (source.contains(keepsContainer) || ownHeader.contains(keepsContainer))
            offenders << info.fileName();
    }
    EXPECT_GT(providerFiles, 20) << "the provider definitions were not found";
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QStringLiteral(", ")).toStdString();
}
