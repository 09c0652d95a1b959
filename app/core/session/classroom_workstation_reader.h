#pragma once

#include "app/core/exceptions/app_exception.h"
#include "app/core/session/classroom_workstation_setting.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

// The classroom-workstation file could not be read or does not hold a valid setting.
class ClassroomSettingException : public AppException {
public:
    using AppException::AppException;
    QString toString() const override { return QStringLiteral("ClassroomSettingException: ") + message(); }
};

// Reads the machine-wide classroom-workstation setting: "classroom.json" in a folder only administrators may
// write (never a per-user file), {"workstation": true, "school": {id, name, code, logoUrl, region, role}}.
// No file means a home computer.
class ClassroomWorkstationReader {
public:
    // `filePath` empty: the installation's machine-wide file (defaultFilePath()).
    explicit ClassroomWorkstationReader(QString filePath = {});

    // "%ProgramData%/Vantrel Zuzu/classroom.json" on Windows, "/etc/vantrel-zuzu/classroom.json" elsewhere.
    static QString defaultFilePath();
    const QString &filePath() const { return filePath_; }

    // The setting (isLoading false). An unreadable or malformed file, or a workstation without a school id
    // and name, throws ClassroomSettingException after logging it as an error.
    QCoro::Task<ClassroomWorkstationSetting> read() const;

    // The same check on given file contents (no logging).
    static ClassroomWorkstationSetting parse(const QByteArray &contents);

private:
    QString filePath_;
};

// True when this computer is a classroom workstation; fails as read() does.
QCoro::Task<bool> isClassroomWorkstation(std::shared_ptr<const ClassroomWorkstationReader> reader);
