/*
 * Finds and reads the machine-wide classroom file: read() opens it and passes its bytes to
 * parse(), which throws ClassroomSettingException for every invalid shape, and read() logs that
 * and rethrows it. A missing file gives the default setting, and only a workstation must name a
 * school with an id and a name.
 */
#include "app/core/session/classroom_workstation_reader.h"

#include "app/core/utils/app_logger.h"
#include "app/core/utils/json_fields.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

ClassroomWorkstationReader::ClassroomWorkstationReader(QString filePath)
    : filePath_(filePath.isEmpty() ? defaultFilePath() : std::move(filePath))
{
}

QString ClassroomWorkstationReader::defaultFilePath()
{
#ifdef Q_OS_WIN
    // ProgramData comes from the environment with the usual location as fallback;
    // fromNativeSeparators turns backslashes into slashes before the file name is appended.
    QString base = qEnvironmentVariable("ProgramData");
    if (base.isEmpty())
        base = QStringLiteral("C:/ProgramData");
    return QDir::fromNativeSeparators(base) + QStringLiteral("/Vantrel Zuzu/classroom.json");
#else
    return QStringLiteral("/etc/vantrel-zuzu/classroom.json");
#endif
}

ClassroomWorkstationSetting ClassroomWorkstationReader::parse(const QByteArray &contents)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(contents, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        throw ClassroomSettingException(QStringLiteral("not a JSON object"));
    const QJsonObject root = document.object();
    const QJsonValue workstation = root.value(QStringLiteral("workstation"));
    // A missing or null "workstation" counts as false; any other non-boolean, such as the string
    // "true", is rejected.
    if (!workstation.isBool() && !workstation.isUndefined() && !workstation.isNull())
        throw ClassroomSettingException(QStringLiteral("\"workstation\" must be true or false"));
    ClassroomWorkstationSetting setting;
    setting.isWorkstation = workstation.toBool(false);
    // Not a workstation: "school" is neither read nor checked, so a broken one is ignored.
    if (!setting.isWorkstation)
        return setting;
    const QJsonValue school = root.value(QStringLiteral("school"));
    if (!school.isObject())
        throw ClassroomSettingException(QStringLiteral("a workstation needs its school"));
    try {
        const QJsonObject object = school.toObject();
        InstitutionInfo info = institutionFromJson(object);
        // The role is read here because institutionFromJson leaves it unset.
        info.role = json_fields::optionalText(object, QStringLiteral("role"));
        // A name of only spaces, such as "  ", fails here even though institutionFromJson accepted
        // it.
        if (info.id.trimmed().isEmpty() || info.name.trimmed().isEmpty())
            throw ClassroomSettingException(QStringLiteral("the school needs an id and a name"));
        setting.school = std::move(info);
    } catch (const FormatException &e) {
        throw ClassroomSettingException(QStringLiteral("school: ") + e.message());
    }
    return setting;
}

QCoro::Task<ClassroomWorkstationSetting> ClassroomWorkstationReader::read() const
{
    // A small local file: reading it in place is cheaper than a hop to another thread.
    const QFileInfo info(filePath_);
    // No file means a home computer: the default setting, not a failure.
    if (!info.exists())
        co_return ClassroomWorkstationSetting{};
    try {
        QFile file(filePath_);
        if (!file.open(QIODevice::ReadOnly))
            throw ClassroomSettingException(QStringLiteral("cannot read %1: %2").arg(filePath_, file.errorString()));
        co_return parse(file.readAll());
    } catch (const ClassroomSettingException &e) {
        AppLogger::e(QStringLiteral("ClassroomWorkstationReader: invalid classroom setting in %1: %2").arg(filePath_, e.message()));
        // Rethrown unchanged after logging, so isClassroomWorkstation fails the same way.
        throw;
    }
}

QCoro::Task<bool> isClassroomWorkstation(std::shared_ptr<const ClassroomWorkstationReader> reader)
{
    const ClassroomWorkstationSetting setting = co_await reader->read();
    co_return setting.isWorkstation;
}
