/*
 * Lays a layer over the app's content that turns the incoming-challenge notifier's state into UI:
 * a sliding toast, or a dialog route on the root navigator, with a notification sound. The
 * constructor follows the notifier provider, rebinding when it is rebuilt, and each state change
 * goes to stateChanged(), which compares it with the previous state. Accept, decline and toast
 * expiry each start a guarded coroutine that posts the answer, then clear the notifier's
 * challenge. m_busy stops a second accept or decline while one started under it is still running.
 */
#include "app/features/global_players/presentation/widgets/global_challenge_listener.h"

#include "app/core/exceptions/api_error.h"
#include "app/core/utils/event_dispatch.h"
#include "app/core/exceptions/app_exception.h"
#include "app/core/providers/audio_service_provider.h"
#include "app/core/providers/audio_settings_provider.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/services/app_clock.h"
#include "app/core/services/audio_settings_notifier.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/guarded_zone.h"
#include "app/features/global_players/data/datasources/challenges_remote_data_source.h"
#include "app/features/global_players/domain/services/challenge_error_text.h"
#include "app/features/global_players/presentation/providers/global_players_providers.h"
#include "app/features/global_players/presentation/providers/incoming_challenge_providers.h"
#include "app/features/global_players/presentation/widgets/challenge_toast.h"
#include "app/features/global_players/presentation/widgets/incoming_challenge_dialog.h"
#include "app/platform/audio/audio_service.h"
#include "app/platform/timer_factory.h"
#include "app/shared/routing/router_provider.h"
#include "app/shared/widgets/accessibility/live_region.h"
#include "app/shared/widgets/animations/clock_animation.h"
#include "app/shared/widgets/layout/after_first_paint.h"
#include "app/shared/widgets/layout/widget_disposal.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "app/shared/widgets/navigation/navigator.h"

#include <QEasingCurve>

namespace {

// The fallback the learner reads when a refused accept gives no more specific text.
const QString listenerJoinFailed = QStringLiteral("Failed to join match. Opponent may be offline.");

// What the learner reads when an accept was refused.
QString listenerAcceptFailureText(const std::exception_ptr &error, const QString &challengerName)
{
    // Rethrowing lets the catch clauses choose by type. An HTTP client failure tries the
    // challenge-specific text first, then the server's error message, then the fallback; any other
    // failure gets the fallback.
    try {
        std::rethrow_exception(error);
    } catch (const HttpClientException &failed) {
        if (const std::optional<QString> text = challengeErrorFromDio(failed, challengerName))
            return *text;
        if (const std::optional<ApiError> body = ApiError::fromDio(failed))
            return body->message;
        return listenerJoinFailed;
    } catch (...) {
        return listenerJoinFailed;
    }
}

// The id an answer can name: a peer's empty id names no challenge (it would post to "/challenges//respond").
std::optional<QString> listenerAnswerableId(const IncomingChallengeState &state)
{
    // Example: a missing id and "" both give nullopt, so callers send nothing and only clear the
    // challenge.
    if (!state.challengeId || state.challengeId->isEmpty())
        return std::nullopt;
    return state.challengeId;
}

} // namespace

GlobalChallengeListener::GlobalChallengeListener(ProviderContainer &container, QWidget *child, QWidget *parent)
    : PassThroughHost(child, parent), m_container(&container), m_audio(container.read(audioServiceProvider)),
      m_audioSettings(container.read(audioSettingsNotifierProvider)), m_clock(container.read(appClockProvider)),
      m_timers(container.read(timerFactoryProvider))
{
    setObjectName(QStringLiteral("globalChallengeListener"));
    // The slide runs on the injected clock and timers, and each frame places the toast again.
    m_slide = new ClockAnimation(MotionClock{m_clock, m_timers}, toastSlideTime, this);
    connect(m_slide, &ClockAnimation::frameTicked, this, [this]() { placeToast(); });

    const auto bind = [this](const std::shared_ptr<IncomingChallengeNotifier> &notifier) {
        // The old connection is dropped first, so a replaced notifier no longer reaches
        // stateChanged().
        QObject::disconnect(m_incomingChanged);
        m_incoming = notifier;
        if (m_incoming)
            m_incomingChanged = connect(m_incoming.get(), &NotifierBase::stateChanged, this, [this]() { stateChanged(); });
    };
    // Listening keeps the auto-disposing notifier alive for the run; a rebuilt one is followed.
    m_keepIncoming = container.listen<std::shared_ptr<IncomingChallengeNotifier>>(
        incomingChallengeNotifierProvider, [this, bind](const std::shared_ptr<IncomingChallengeNotifier> &notifier) {
            bind(notifier);
            // The UI is brought up to date with the new notifier's state straight away.
            stateChanged();
        });
    bind(container.read(incomingChallengeNotifierProvider));
    // This is seeded with the current state and does not call stateChanged(). Nothing is shown
    // yet, and a challenge already on display will not count as new for the sound on the next
    // change.
    m_previous = held();
    // The live connection (its network checks, the secure-socket library) and the sound's decoder wait until
    // the window shows its first frame, which needs neither.
    runAfterFirstPaint(this, [this] { startListening(); });
}

void GlobalChallengeListener::startListening()
{
    if (m_audio)
        m_audio->preload(notifySound);
    // A root view without the live connection (a container that does not provide it) still shows its pages.
    try {
        // If the provider throws, the error is logged and m_service stays empty; the rest of the
        // listener still works.
        m_service = m_container->read(incomingChallengeServiceProvider);
    } catch (const std::exception &e) {
        AppLogger::e(QStringLiteral("GlobalChallengeListener: the incoming-challenge service could not start"), QString::fromUtf8(e.what()));
    }
}

GlobalChallengeListener::~GlobalChallengeListener()
{
    QObject::disconnect(m_incomingChanged);
    // The navigator below this listener closes its routes when it goes, after the members here are gone.
    QObject::disconnect(m_dialogClosed);
    // The timer goes before the toast, so a pending timeout cannot reach onToastExpired() during
    // teardown.
    m_toastTimer.reset();
    if (m_toast)
        delete m_toast.data();
}

ChallengeToast *GlobalChallengeListener::toast() const { return m_toast; }

// The view is reported only while its route is still recorded; the route's closed handler clears
// that record.
IncomingChallengeDialog *GlobalChallengeListener::dialog() const { return m_dialog ? m_dialogView.data() : nullptr; }

IncomingChallengeState GlobalChallengeListener::held() const { return m_incoming ? m_incoming->state() : IncomingChallengeState{}; }

Navigator *GlobalChallengeListener::rootNavigator() const
{
    const std::shared_ptr<AppRouter> router = m_container->read(routerProvider);
    return router ? router->navigator() : nullptr;
}

void GlobalChallengeListener::stateChanged()
{
    const IncomingChallengeState next = held();
    // Each state is compared only with the one just before it.
    const IncomingChallengeState previous = std::exchange(m_previous, next);
    if (next.isOnDisplay()) {
        AppLogger::i(QStringLiteral("GlobalChallengeListener: State updated, hasChallenge=true, displayType=") + toString(next.displayType));
        // The sound plays only when the UI goes from nothing shown to something shown. A switch
        // between toast and modal, or a refreshed challenge, stays quiet.
        if (!previous.isOnDisplay())
            maybePlaySound();
        if (next.displayType == IncomingChallengeDisplayType::modal)
            showDialog(next);
        else
            showToast(next);
        return;
    }
    AppLogger::i(QStringLiteral("GlobalChallengeListener: Clearing challenge UI"));
    // Both calls do nothing when there is nothing to remove.
    removeToast();
    closeDialog();
}

void GlobalChallengeListener::maybePlaySound()
{
    // A missing audio service silences the sound. A missing settings notifier does not.
    if (!m_audio || (m_audioSettings && !m_audioSettings->state().sfxEnabled))
        return;
    const std::chrono::milliseconds now = m_clock ? m_clock->elapsed() : std::chrono::milliseconds(0);
    // A sound that comes within soundSpacing of the last one is skipped. The gap is cut to whole
    // seconds first, so 2.9 s counts as 2 s.
    if (m_lastSound && std::chrono::duration_cast<std::chrono::seconds>(now - *m_lastSound) < soundSpacing)
        return;
    m_lastSound = now;
    m_audio->playEffect(notifySound, 1.0);
}

void GlobalChallengeListener::showToast(const IncomingChallengeState &state)
{
    // A new toast replaces any old one, which restarts the slide and the lifetime timer.
    removeToast();
    const QString name = state.challenger ? state.challenger->name : QString();
    // Close declines and marks the call as coming from the toast, which only changes what is
    // logged.
    m_toast = new ChallengeToast(name, [this]() { accept(); }, [this]() { decline(true); }, this);
    m_slide->start();
    placeToast();
    m_toast->show();
    m_toast->raise();
    LiveRegion::announce(m_toast, QStringLiteral("Challenge from ") + name);
    // Without a timer factory, the toast never expires on its own.
    if (m_timers) {
        m_toastTimer = m_timers->createTimer();
        m_toastTimer->setSingleShot(true);
        connect(m_toastTimer.get(), &AppTimer::timeout, this, [this]() { onToastExpired(); });
        m_toastTimer->start(toastLifetime);
    }
}

void GlobalChallengeListener::removeToast()
{
    // The timer is reset first, so an earlier timer can never expire a newer toast.
    m_toastTimer.reset();
    if (m_toast) {
        // Later: the toast's own button may be what cleared the challenge.
        discardWidget(m_toast);
        m_toast = nullptr;
    }
}

void GlobalChallengeListener::placeToast()
{
    if (!m_toast)
        return;
    // Example: at progress 0.5, OutCubic gives 1 − 0.5³ = 0.875, so the top sits at 60 − 12.5 =
    // 47.5 units.
    const double slide = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(m_slide->progress());
    m_toast->setGeometry(m_toast->placeIn(size(), slide));
    m_toast->raise();
}

void GlobalChallengeListener::resizeEvent(QResizeEvent *event)
{
    PassThroughHost::resizeEvent(event);
    placeToast();
}

void GlobalChallengeListener::onToastExpired()
{
    // A toast that is already gone means the challenge was settled some other way.
    if (!m_toast)
        return;
    // An auto-decline passes underBusyFlag false: it neither checks nor resets m_busy, and a
    // failure is logged as an auto-decline.
    if (const std::optional<QString> id = listenerAnswerableId(held())) {
        AppLogger::i(QStringLiteral("GlobalChallengeListener: Toast auto-dismissed, declining challenge ") + *id);
        auto answer = sendAnswer(*id, false, QString(), false);
        spawnGuarded(std::move(answer));
    }
    if (m_incoming)
        m_incoming->clearChallenge();
}

void GlobalChallengeListener::showDialog(const IncomingChallengeState &state)
{
    AppLogger::i(QStringLiteral("GlobalChallengeListener: Trying to show modal..."));
    // Only one dialog is shown at a time; a modal state that arrives while it is open is dropped.
    if (m_dialog) {
        AppLogger::w(QStringLiteral("GlobalChallengeListener: Modal already showing, dropping."));
        return;
    }
    Navigator *navigator = rootNavigator();
    if (!navigator) {
        AppLogger::e(QStringLiteral("GlobalChallengeListener: navContext is NULL!"));
        return;
    }
    AppLogger::i(QStringLiteral("GlobalChallengeListener: Pushing the challenge dialog route"));
    const QString name = state.challenger ? state.challenger->name : QString();
    const QString label = IncomingChallengeDialog::gameLabel(state.gameType.value_or(QString()), state.topic);
    m_dialogView = new IncomingChallengeDialog(name, label, [this]() { decline(false); }, [this]() { accept(); });
    m_dialog = navigator->pushDialog(m_dialogView, false, Navigator::DialogBarrier::transparent);
    // The connection is kept so the destructor can cut it. m_dialog is nulled first, so
    // closeDialog() will not try to remove a route that is already closing.
    m_dialogClosed = connect(m_dialog, &Route::closed, this, [this]() {
        // However the route ends (an answer, a session end closing the dialogs), the challenge is done.
        m_dialog = nullptr;
        if (m_incoming)
            m_incoming->clearChallenge();
    });
}

void GlobalChallengeListener::closeDialog()
{
    if (!m_dialog)
        return;
    // The record is cleared before removal, so the closed handler that runs as the route goes
    // finds no dialog recorded.
    const QPointer<Route> route = std::exchange(m_dialog, nullptr);
    if (Navigator *navigator = rootNavigator(); navigator && route)
        navigator->removeRoute(route.data());
}

void GlobalChallengeListener::accept()
{
    if (m_busy)
        return;
    m_busy = true;
    if (m_audio)
        m_audio->stopMusic();
    const IncomingChallengeState state = held();
    // With no id, nothing is sent and m_busy is released at once, but the challenge is still
    // cleared below.
    if (const std::optional<QString> id = listenerAnswerableId(state); !id) {
        m_busy = false;
    } else {
        // "Your opponent" stands in for the name in the failure text when the state has no
        // challenger.
        auto answer = sendAnswer(*id, true, state.challenger ? state.challenger->name : QStringLiteral("Your opponent"), true);
        spawnGuarded(std::move(answer));
    }
    // Closed at once; the match itself follows with "match_ready".
    if (m_incoming)
        m_incoming->clearChallenge();
}

void GlobalChallengeListener::decline(bool fromToastClose)
{
    if (m_busy)
        return;
    m_busy = true;
    const std::optional<QString> id = listenerAnswerableId(held());
    if (!id) {
        m_busy = false;
        if (fromToastClose)
            AppLogger::w(QStringLiteral("GlobalChallengeListener: Toast close tapped but challengeId is null"));
    } else {
        if (fromToastClose)
            AppLogger::i(QStringLiteral("GlobalChallengeListener: Toast close button tapped, declining challenge ") + *id);
        // underBusyFlag true means the coroutine releases m_busy once the answer completes.
        auto answer = sendAnswer(*id, false, QString(), true);
        spawnGuarded(std::move(answer));
    }
    if (m_incoming)
        m_incoming->clearChallenge();
}

QCoro::Task<void> GlobalChallengeListener::sendAnswer(QString challengeId, bool accept, QString challengerName, bool underBusyFlag)
{
    // After the co_await this listener may be gone. The token is checked before any member is
    // touched.
    const LivenessToken alive(this);
    // The data source is read before the await, so the request does not depend on the container
    // afterwards.
    const std::shared_ptr<ChallengesRemoteDataSource> source = m_container->read(challengesRemoteDataSourceProvider);
    std::exception_ptr failure;
    try {
        auto respond = source->respondToChallenge(challengeId, accept);
        co_await std::move(respond);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    // Only answers started under m_busy release it, so an auto-decline cannot unlock an accept
    // that is still running.
    if (underBusyFlag)
        m_busy = false;
    if (!failure)
        co_return;
    // Decline failures are only logged; the learner has already moved on from the challenge.
    if (!accept) {
        AppLogger::e(underBusyFlag ? QStringLiteral("Failed to decline challenge") : QStringLiteral("Failed to auto-decline challenge"),
                     exceptionText(failure));
        co_return;
    }
    AppLogger::e(QStringLiteral("Failed to accept challenge"), exceptionText(failure));
    // An accept failure is shown only when the root navigator is visible, using the text chosen by
    // listenerAcceptFailureText().
    if (Navigator *navigator = rootNavigator(); navigator && navigator->isVisible())
        ContextExtensions::showErrorSnackBar(navigator, listenerAcceptFailureText(failure, challengerName));
}
