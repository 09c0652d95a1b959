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
// in (also when it is put away), none when it went unanswered (its view or navigator went).
QCoro::Task<std::optional<bool>> askProgressNotSaved(QPointer<QWidget> context);
// The same question at a start, before any page of the pupil: over the splash's look, naming the pupil under its
// message, since the child at the computer may be someone else.
QCoro::Task<std::optional<bool>> askProgressNotSavedAtStart(QPointer<QWidget> context, ProgressOwner owner);
