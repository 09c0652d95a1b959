#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

class GlobalPlayersRepository;

// Withdraws a sent challenge. Never fails: the outcome is only logged (the learner has already moved on).
QCoro::Task<void> cancelChallengeQuietly(std::shared_ptr<GlobalPlayersRepository> repository, QString challengeId);
