#pragma once

#include "app/core/utils/failure.h"
#include "app/core/utils/notifier.h"
#include "app/features/profile/domain/models/update_profile_payload.h"

#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

struct EditProfileState {
    QString name{};
    QString initialName{};
    std::optional<QString> initialLevel{};
    std::optional<QString> selectedLevel{};
    bool isSaving = false;
    // The trimmed name is not empty, something differs from the start, and no save runs.
    bool canSave() const;
    bool operator==(const EditProfileState &) const = default;
};

// The profile editor's values: the name as typed, the chosen level and whether a save runs.
class EditProfileController : public Notifier<EditProfileState> {
    Q_OBJECT
public:
    struct Dependencies {
        std::function<QCoro::Task<VoidResult>(UpdateProfilePayload payload)> updateProfile;
    };
    // The four levels in chip order.
    static const QStringList &levels();

    EditProfileController(Dependencies dependencies, QString initialName, std::optional<QString> initialLevel);

    void setName(const QString &name);
    void selectLevel(const QString &level);
    // The payload a save sends now: the trimmed name, the selected level and its category (none without a level).
    UpdateProfilePayload payload() const;
    // Sends the payload when a save may start; saving is published before anything is awaited, so a second
    // call meanwhile returns at once with a failure and sends nothing.
    QCoro::Task<VoidResult> save();

private:
    Dependencies d_;
};
