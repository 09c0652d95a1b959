#pragma once

#include "app/core/utils/subscription.h"
#include "app/features/global_players/domain/models/incoming_challenge_state.h"
#include "app/shared/widgets/layout/pass_through_host.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

class AppClock;
class AppTimer;
class AudioService;
class AudioSettingsNotifier;
class ChallengeToast;
class ClockAnimation;
class IncomingChallengeDialog;
class IncomingChallengeNotifier;
class IncomingChallengeService;
class Navigator;
class ProviderContainer;
class Route;
class TimerFactory;

// Sits directly around the routed pages and shows the incoming challenge: inside a game as a toast over the
// pages (a child of this listener, so an open modal does not hide it and it does not take the modal's
// place), elsewhere as a dialog route on the root navigator; with the notification sound.
class GlobalChallengeListener : public PassThroughHost {
    Q_OBJECT
public:
    static inline const QString notifySound = QStringLiteral("notify.mp3");
    static constexpr std::chrono::milliseconds toastLifetime{30'000};
    static constexpr std::chrono::milliseconds soundSpacing{2'000};
    static constexpr std::chrono::milliseconds toastSlideTime{500};

    GlobalChallengeListener(ProviderContainer &container, QWidget *child, QWidget *parent = nullptr);
    ~GlobalChallengeListener() override;

    ChallengeToast *toast() const;
    IncomingChallengeDialog *dialog() const;
    bool isDialogShowing() const { return !m_dialog.isNull(); }
    bool isBusy() const { return m_busy; }
    ClockAnimation *toastSlide() const { return m_slide; }

    void accept();
    void decline(bool fromToastClose);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Starts the incoming-challenge service and readies its sound.
    void startListening();
    void stateChanged();
    void maybePlaySound();
    void showToast(const IncomingChallengeState &state);
    void removeToast();
    void placeToast();
    void onToastExpired();
    void showDialog(const IncomingChallengeState &state);
    void closeDialog();
    Navigator *rootNavigator() const;
    IncomingChallengeState held() const;
    // The answer's request; `underBusyFlag` for the learner's own taps (the flag is cleared when it ends).
    QCoro::Task<void> sendAnswer(QString challengeId, bool accept, QString challengerName, bool underBusyFlag);

    ProviderContainer *m_container;
    std::shared_ptr<AudioService> m_audio;
    std::shared_ptr<AudioSettingsNotifier> m_audioSettings;
    std::shared_ptr<AppClock> m_clock;
    std::shared_ptr<TimerFactory> m_timers;
    std::shared_ptr<IncomingChallengeService> m_service;
    std::shared_ptr<IncomingChallengeNotifier> m_incoming;
    IncomingChallengeState m_previous;
    QPointer<ChallengeToast> m_toast;
    std::unique_ptr<AppTimer> m_toastTimer;
    ClockAnimation *m_slide = nullptr;
    QPointer<Route> m_dialog;
    QPointer<IncomingChallengeDialog> m_dialogView;
    bool m_busy = false;
    // Monotonic: a wall clock set back must not silence every challenge until it catches up.
    std::optional<std::chrono::milliseconds> m_lastSound;
    Subscription m_keepIncoming;
    QMetaObject::Connection m_incomingChanged;
    QMetaObject::Connection m_dialogClosed;
};
