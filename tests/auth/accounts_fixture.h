#pragma once

#include "app/core/config/app_settings.h"
#include "app/core/providers/app_settings_provider.h"
#include "app/core/providers/provider_container.h"
#include "app/core/providers/session_providers.h"
#include "app/core/providers/url_launcher_provider.h"
#include "app/shared/widgets/style/app_style.h"
#include "app/features/school_auth/presentation/providers/student_auth_repository_provider.h"
#include "app/features/school_auth/presentation/widgets/school_logo_loader.h"
#include "app/shared/widgets/layout/desktop_scale.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "app/shared/widgets/modals/overlay_modal.h"
#include "app/shared/widgets/modals/snack_bar_messenger.h"
#include "app/shared/widgets/modals/snack_bar_width.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "tests/school_auth/school_auth_fixture.h"
#include "tests/support/on_fake_time.h"
#include "tests/support/recording_url_launcher.h"
#include "tests/support/screen_harness.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QDir>
#include <QTest>
#include <QVariantAnimation>

#include <functional>

// A logo loader that answers from a table of addresses, at once.
struct TableLogoLoader final : SchoolLogoLoader {
    QHash<QString, QImage> images;
    QStringList asked;
    void load(const QUrl &url, int, QObject *, std::function<void(const QImage &)> done) override
    {
        asked << url.toString();
        done(NetworkSchoolLogoLoader::isAllowed(url) ? images.value(url.toString()) : QImage());
    }
};

// Pumps the event loop until `done` holds (a reply on a real socket), failing after five seconds.
inline bool waitUntil(const std::function<bool()> &done, int limitMs = 5000)
{
    QDeadlineTimer deadline(limitMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Runs one turn of a nested event loop, where widgets deleted later from the test body really go.
inline void drainDeletes()
{
    QEventLoop loop;
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    loop.exec();
    QCoreApplication::processEvents();
}

// The pupil side over the fake back end plus the container the screens read, and a root window with the
// kit's stack (scale, snack bars, navigator) to put them in.
class AccountsFixture : public SchoolAuthFixture {
protected:
    AccountsFixture() { rebuildContainer({}); }
    // A fresh container with the fixture's overrides and `extra`.
    void rebuildContainer(std::vector<ProviderOverride> extra)
    {
        AppSettings settings;
        settings.websiteBaseUrl = QStringLiteral("http://127.0.0.1:1/site");
        std::vector<ProviderOverride> overrides = onFakeTime(time, {
            overrideWithValue(appSettingsProvider, settings),
            overrideWithValue(urlLauncherProvider, std::shared_ptr<UrlLauncher>(launcher)),
            overrideWithValue(schoolLogoLoaderProvider, std::shared_ptr<SchoolLogoLoader>(logos)),
            overrideWithValue(studentAuthRepositoryProvider, std::shared_ptr<StudentAuthRepository>(repository())),
        });
        appendOverrides(overrides, std::move(extra));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
    }
    ~AccountsFixture() override
    {
        ContextExtensions::removeModal();
        drainDeletes();
        delete window;
        container.reset();
    }

    // Opens the root window at `size` with `page` as its only page.
    void openRoot(QWidget *page, QSize size = QSize(1366, 768))
    {
        window = new QWidget;
        navigator = new Navigator;
        QWidget *content = snackBarRoot(navigator);
        navigator->push(page);
        buildRootStack(*window, content, size);
        activateForTest(window);
    }
    void save(const QString &route, const QString &state)
    {
        QCoreApplication::processEvents();
        saveScreen(*window, screenFile(route, state, *window));
    }
    // Plays the modal's entrance to its end, so the live content takes the keyboard.
    static void settleModal()
    {
        if (OverlayModal *modal = ContextExtensions::currentModal()) {
            modal->animation()->setCurrentTime(modal->animation()->duration());
            QCoreApplication::processEvents();
        }
    }
    void schools(QJsonArray list)
    {
        server.on(QStringLiteral("GET"), QStringLiteral("/institutions/public"), FakeReply::json(200, list));
    }
    int searches() const { return server.count(QStringLiteral("GET"), QStringLiteral("/institutions/public")); }
    static QJsonObject schoolJson(QString id, QString name, QString code = {}, QString region = {})
    {
        QJsonObject o{{"id", id}, {"name", name}};
        if (!code.isEmpty())
            o.insert(QStringLiteral("code"), code);
        if (!region.isEmpty())
            o.insert(QStringLiteral("region"), region);
        return o;
    }

    std::shared_ptr<RecordingUrlLauncher> launcher = std::make_shared<RecordingUrlLauncher>();
    std::shared_ptr<TableLogoLoader> logos = std::make_shared<TableLogoLoader>();
    std::unique_ptr<ProviderContainer> container;
    QWidget *window = nullptr;
    Navigator *navigator = nullptr;
};
