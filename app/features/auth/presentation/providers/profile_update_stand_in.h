#pragma once

#include "app/core/utils/failure.h"

#include <QJsonObject>

#include <qcoro/qcorotask.h>

#include <memory>

class APIClient;

// Until the profile repository is in place: PUT "/users/me" with `fields` (only the keys given), its failure
// as a Failure.
QCoro::Task<VoidResult> putOwnProfile(std::shared_ptr<APIClient> client, QJsonObject fields);
