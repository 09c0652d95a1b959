#pragma once

#include <QList>
#include <QString>

#include <optional>

// A sign-in provider entry of the account: its id ("google.com", "apple.com", "password") and display name.
struct AccountProviderName {
    QString providerId;
    QString displayName;
};

struct NamePrefill {
    QString text;           // what goes into the name field (empty: nothing)
    bool fromAccount = false; // the name is taken from the account, so the field is hidden
    bool operator==(const NamePrefill &) const = default;
};

// The name step's prefill: the account's display name, else the first Google or Apple entry with a name;
// nothing for the word "player" in any case; trimmed; taken from the account from 4 characters on.
NamePrefill registrationNamePrefill(const std::optional<QString> &displayName, bool hasUser,
                                    const QList<AccountProviderName> &providers);

// The avatar index (0 to 11) an existing avatar key stands for: "avatar_" followed by a whole number from 1
// to 12; none for anything else (a web address, "avatar_13").
std::optional<int> preselectedAvatarIndex(const std::optional<QString> &photoUrl);
