#pragma once

#include "app/core/api/api_client.h"

#include <QJsonValue>

#include <qcoro/qcorotask.h>

#include <memory>

// The REST calls of the pupil sign-in. Sign-in, search and revocation go through the public client (no
// bearer of its own); the snapshot through the authenticated client, which sends the pupil token.
class SchoolAuthRemoteDataSource {
public:
    SchoolAuthRemoteDataSource(std::shared_ptr<APIClient> publicClient, std::shared_ptr<APIClient> authClient);

    // GET /institutions/public?q=<query>
    QCoro::Task<QJsonValue> searchSchools(QString query);
    // POST /auth/institution/login {institutionId, username, pin}
    QCoro::Task<QJsonValue> logIn(QString institutionId, QString username, QString pin);
    // POST /auth/institution/logout with the token as bearer, no body.
    QCoro::Task<void> logOut(QString token);
    // GET /sync/snapshot
    QCoro::Task<QJsonValue> fetchSnapshot();

private:
    std::shared_ptr<APIClient> publicClient_;
    std::shared_ptr<APIClient> authClient_;
};
