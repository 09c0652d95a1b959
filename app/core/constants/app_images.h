#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The twelve avatar pictures and their keys. Keys come from other players, so a key only ever selects one
// of the twelve fixed paths; no text of the key ends up in a path.
class AppImages {
public:
    static constexpr int avatarCount = 12;

    // "assets/avatars/avatar_1.png" … "assets/avatars/avatar_12.png", in picker order.
    static const QStringList &avatars();
    // What the picture at `image` shows, as a screen reader reads it ("Dog avatar"); "Avatar" for a picture
    // that is not one of the twelve.
    static QString avatarDescription(const QString &image);
    // Position 0 → "avatar_01", 11 → "avatar_12"; a position outside 0..11 gives the first key.
    static QString avatarKey(int position);
    // The picture for a key; "avatar_1" for an absent key and any key whose number is not 2..12.
    static QString getAvatar(const std::optional<QString> &key);
    // The number a key stands for: "avatar_" removed everywhere, surrounding blanks ignored, an optional sign,
    // ASCII digits only, within 32 bits; none when the rest is not such an integer.
    static std::optional<int> parseKeyNumber(const QString &key);
};
