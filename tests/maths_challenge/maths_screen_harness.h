#pragma once

#include "app/core/db/daos/maths_dao.h"
#include "app/core/providers/network_info_provider.h"
#include "app/core/providers/progress_providers.h"
#include "app/core/providers/sync_providers.h"
#include "app/core/theme/app_motion.h"
#include "tests/support/idle_players_screen.h"
#include "tests/support/learner_users_row.h"
#include "tests/support/local_screen_root.h"
#include "tests/support/run_task.h"
#include "app/core/db/tables/maths_progress_data.h"

#include <gtest/gtest.h>

#include <memory>

// The maths pages in a real window on the application's router, over a temporary database and preferences,
// one fake clock (the caller's when given), a signed-in learner of the given level and an offline sync manager
// that counts requests; a caller's overrides come on top.
struct MathsScreenHarness : LocalScreenRoot {
    explicit MathsScreenHarness(QSize size, PlayerLevel level = PlayerLevel::novice,
                                std::optional<QString> storedTopic = std::nullopt,
                                std::vector<ProviderOverride> extraOverrides = {}, std::shared_ptr<FakeTime> sharedTime = nullptr,
                                QString userId = QStringLiteral("u1"))
    {
        if (sharedTime)
            time = std::move(sharedTime);
        if (storedTopic)
            preferences->setString(QStringLiteral("maths_solo_topic"), *storedTopic);
        network->online = false;
        std::vector<ProviderOverride> overrides = localOverrides({
            overrideWithValue(playerLevelProvider, AsyncValue<PlayerLevel>::data(level)),
            overrideWithValue(cloudSyncManagerProvider, syncManagerOn(database, network, time)),
            // The race tile opens the players screen; its reachability check stays on this machine.
            overrideWithValue(networkInfoProvider, std::shared_ptr<INetworkInfo>(network)),
            learnerUsersRow(QStringLiteral("Maths Learner"), userId),
        });
        appendOverrides(overrides, idlePlayersScreenOverrides());
        appendOverrides(overrides, std::move(extraOverrides));
        openRoot(std::move(overrides), {.size = size, .userId = userId, .instantAnimations = true});
    }

    // Ends a page fade at once.
    void settle() override
    {
        endPageFade();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Time moves on the fake clock; posted work and database replies are let through.
    void advance(std::chrono::milliseconds by)
    {
        time->advance(by);
        FakeTime::flush();
    }
    MathsProgressData row()
    {
        MathsDao dao(*database);
        return runTask(dao.getMathsProgress());
    }
};
