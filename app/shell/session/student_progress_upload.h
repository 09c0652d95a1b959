#pragma once

#include "app/platform/timer_factory.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

// Runs the cloud sync and the resend of unsent competition answers together and waits for both for at most
// 5 s. A time-out or failure is logged; work still running goes on by itself. Never fails.
QCoro::Task<void> uploadStudentProgress(std::function<QCoro::Task<void>()> syncNow,
                                        std::function<QCoro::Task<void>()> resendUnsentAnswers,
                                        std::shared_ptr<TimerFactory> timers);

inline constexpr std::chrono::seconds kStudentUploadLimit{5};
