#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

// Issue reports to the backend.
class SupportRepository {
public:
    virtual ~SupportRepository() = default;
    // Completes once the backend accepted the report; throws the REST client's error otherwise.
    virtual QCoro::Task<void> reportIssue(QString appVersion, QString description, QString deviceModel, QString platform,
                                          QString title) = 0;
};
