#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

// Whose progress a start's question is about, as far as this computer knows: the pupil's display name and school.
struct ProgressOwner {
    std::optional<QString> name;
    std::optional<QString> school;
};

// The line that names the pupil ("Signed in as Ada (Maple School)"); empty when neither is known.
QString progressOwnerLine(const ProgressOwner &owner);

// The pupil's question when something is still unsent at a sign-out: true to sign out anyway, false to stay signed
// in (also when it is put away), none when it went unanswered (its view or navigator went). With an owner, the
// question names the pupil under its message: at a start, the child in front of the screen may be someone else.
QCoro::Task<std::optional<bool>> askProgressNotSaved(QPointer<QWidget> context, ProgressOwner owner = {});
