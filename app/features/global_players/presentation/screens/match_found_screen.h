#pragma once

#include "app/core/config/asset_picture_scope.h"
#include "app/core/domain/multiplayer/match_start_error.h"
#include "app/core/services/ws_connection_state.h"
#include "app/features/global_players/domain/models/global_player.h"
#include "app/shared/widgets/layout/scaled_widget.h"
#include "app/shared/widgets/navigation/navigator.h"

#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class LobbyVersusRow;
class MatchStartFailedView;
class MatchStartGate;
class ProviderContainer;
class QStackedLayout;
class QVariantAnimation;

// Both learners land here once the match is ready: it waits for the start handshake of the match and then
// replaces itself with the duel or the race. It cannot be left while it waits; a failed start shows why,
// with the way back to the game's menu.
class MatchFoundScreen : public ScaledWidget, public PopAttemptHandler {
    Q_OBJECT
public:
    struct Dependencies {
        // The start gate, asked only when there is a match id to wait for.
        std::function<std::shared_ptr<MatchStartGate>()> gate;
        // The live connection's state at the moment a failed start is read.
        std::function<WsConnectionState()> connectionState;
        // Replaces this page with another route.
        std::function<void(const QString &location, const QVariantMap &extra)> replacePage;
        // Goes to a location, replacing the stack.
        std::function<void(const QString &location)> goTo;
        std::optional<QString> ownAvatarKey;
    };

    MatchFoundScreen(Dependencies dependencies, GlobalPlayer opponent, QString gameType, std::optional<qint64> seed,
                     std::optional<QString> matchId, QWidget *parent = nullptr);
    static MatchFoundScreen *create(ProviderContainer &container, GlobalPlayer opponent, QString gameType,
                                    std::optional<qint64> seed, std::optional<QString> matchId);

    // The game's route for a game type; none for a type the program does not know.
    static std::optional<QString> gameRoute(const QString &gameType);
    // Where "Back to menu" leads after a failure.
    static QString menuRoute(const QString &gameType);

    std::optional<MatchStartError> failure() const { return m_failure; }
    MatchStartFailedView *failedView() const { return m_failedView; }
    QVariantAnimation *pulseAnimation() const { return m_pulse; }

    // Refused while the start is awaited; a failed start may be left.
    bool onPopAttempt() override { return m_failure.has_value(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The pictures this page brought into the shared cache (avatars, backgrounds) go with it.
    AssetPictureScope m_pictures;
    void begin();
    QCoro::Task<void> awaitStart(QString matchId);
    void openGame();
    void showFailure(MatchStartError failure);

    Dependencies m_deps;
    GlobalPlayer m_opponent;
    QString m_gameType;
    std::optional<qint64> m_seed;
    std::optional<QString> m_matchId;
    std::optional<MatchStartError> m_failure;
    QStackedLayout *m_stack;
    LobbyVersusRow *m_versus;
    MatchStartFailedView *m_failedView = nullptr;
    QVariantAnimation *m_pulse;
};
