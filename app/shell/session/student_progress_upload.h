#pragma once

#include "app/core/network/network_info.h"
#include "app/platform/timer_factory.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

// Runs the cloud sync and the resend of unsent competition answers together and waits for both for at most
// 5 s. A time-out or failure is logged; work still running goes on by itself. Never fails.
QCoro::Task<void> uploadStudentProgress(std::function<QCoro::Task<void>()> syncNow,
                                        std::function<QCoro::Task<void>()> resendUnsentAnswers,
                                        std::shared_ptr<TimerFactory> timers);

inline constexpr std::chrono::seconds kStudentUploadLimit{5};

inline constexpr std::chrono::seconds kReachabilityLimit{2};

// What the sign-out's upload and count reach: the reachability check (taken when needed), the upload (the call
// above with its pieces) and the count of what is still unsent (progress rows and competition answers).
struct UnsentProgress {
    std::function<std::shared_ptr<INetworkInfo>()> network;
    std::shared_ptr<TimerFactory> timers;
    std::function<QCoro::Task<void>()> upload;
    std::function<QCoro::Task<int>()> count;
};

// `count`'s figure; a failure is logged after `warning` and yields `fallback`.
QCoro::Task<int> countOr(std::function<QCoro::Task<int>()> count, int fallback, QString warning);

// The count of what is unsent; a failure is logged and counts 1, so the pupil is asked before anything is discarded.
QCoro::Task<int> countUnsentProgress(std::function<QCoro::Task<int>()> count);

// The sign-out's upload and count: when the back end answers the reachability check within 2 s, the upload runs
// (`uploading` is told before and after it); then the count. A failed check counts 1 as well. Never fails.
QCoro::Task<int> uploadAndCountUnsent(UnsentProgress parts, std::function<void(bool uploading)> uploading);
