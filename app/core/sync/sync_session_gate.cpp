#include "app/core/sync/sync_session_gate.h"

SyncSessionGate::SyncSessionGate(std::shared_ptr<SessionEpoch> epoch, std::shared_ptr<TokenManager> tokens)
    : epoch_(std::move(epoch)), tokens_(std::move(tokens))
{
}

std::optional<QString> SyncSessionGate::studentBearer() const
{
    // The held pupil token only: a staleness check must never refresh or fail on the personal identity token.
    return tokens_ ? tokens_->studentToken() : std::nullopt;
}

QCoro::Task<SyncTicket> SyncSessionGate::start()
{
    const qint64 epoch = epoch_->value();
    co_return SyncTicket{studentBearer(), epoch};
}

QCoro::Task<bool> SyncSessionGate::isCurrent(SyncTicket ticket)
{
    if (epoch_->value() != ticket.epoch)
        co_return false;
    co_return studentBearer() == ticket.bearer;
}

bool SyncSessionGate::isGated() const
{
    if (!tokens_ || !tokens_->hasStudentSession() || !tokens_->studentUserId())
        return false;
    return mergedEpoch_ != epoch_->value();
}
