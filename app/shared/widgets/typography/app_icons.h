/*
 * Names each icon the screens use as a constant glyph that pairs an icon font style with a
 * ligature name, and lists all of them through AppIcons::all. The constants are inline, so each
 * has one object across the program, and the pointers kept in Entry point at that object wherever
 * they are taken. Glyphs are compared by value: two match only when both style and ligature agree.
 */
#pragma once

#include "app/core/theme/icon_style.h"

#include <QList>
#include <QString>

// One icon: the font that draws it and its ligature name in that font.
struct IconGlyph {
    // Selects which of the icon fonts draws the name; the default is the filled one.
    IconStyle style = IconStyle::filled;
    // The ligature text given to that font, e.g. "arrow_back"; it is not the constant's name.
    QString name;

    bool operator==(const IconGlyph &) const = default;
};

// The icons the screens name, by what they show. Filled icons come from the Material Icons font; the few
// drawn rounded or outlined come from the symbol fonts of that style.
namespace AppIcons {
inline const IconGlyph errorOutline{IconStyle::filled, QStringLiteral("error_outline")};
inline const IconGlyph error{IconStyle::filled, QStringLiteral("error")};
inline const IconGlyph systemUpdate{IconStyle::filled, QStringLiteral("system_update")};
inline const IconGlyph backArrow{IconStyle::filled, QStringLiteral("arrow_back")};
// Same ligature as backArrow but drawn by the rounded font; only the style tells them apart.
inline const IconGlyph backArrowRounded{IconStyle::rounded, QStringLiteral("arrow_back")};
inline const IconGlyph eyeOpen{IconStyle::filled, QStringLiteral("visibility")};
inline const IconGlyph eyeClosed{IconStyle::filled, QStringLiteral("visibility_off")};
inline const IconGlyph close{IconStyle::filled, QStringLiteral("close")};
inline const IconGlyph tick{IconStyle::filled, QStringLiteral("check")};
inline const IconGlyph tickCircle{IconStyle::filled, QStringLiteral("check_circle")};
inline const IconGlyph refresh{IconStyle::filled, QStringLiteral("refresh")};
inline const IconGlyph wifiOff{IconStyle::filled, QStringLiteral("wifi_off")};
inline const IconGlyph personOff{IconStyle::filled, QStringLiteral("person_off")};
// The outline look comes from the outlined font, and the ligature is the plain person.
inline const IconGlyph personOutline{IconStyle::outlined, QStringLiteral("person")};
inline const IconGlyph trophy{IconStyle::filled, QStringLiteral("emoji_events")};
inline const IconGlyph medal{IconStyle::filled, QStringLiteral("military_tech")};
inline const IconGlyph ranking{IconStyle::filled, QStringLiteral("leaderboard")};
inline const IconGlyph lightning{IconStyle::filled, QStringLiteral("bolt")};
inline const IconGlyph fire{IconStyle::filled, QStringLiteral("local_fire_department")};
inline const IconGlyph radar{IconStyle::filled, QStringLiteral("radar")};
inline const IconGlyph menu{IconStyle::filled, QStringLiteral("menu")};
inline const IconGlyph gamepad{IconStyle::filled, QStringLiteral("sports_esports")};
inline const IconGlyph edit{IconStyle::filled, QStringLiteral("edit")};
inline const IconGlyph timer{IconStyle::filled, QStringLiteral("timer")};
inline const IconGlyph clock{IconStyle::filled, QStringLiteral("schedule")};
inline const IconGlyph history{IconStyle::filled, QStringLiteral("history")};
inline const IconGlyph lock{IconStyle::filled, QStringLiteral("lock")};
inline const IconGlyph home{IconStyle::filled, QStringLiteral("home")};
inline const IconGlyph play{IconStyle::filled, QStringLiteral("play_arrow")};
inline const IconGlyph stop{IconStyle::filled, QStringLiteral("stop")};
inline const IconGlyph flag{IconStyle::filled, QStringLiteral("flag")};
inline const IconGlyph star{IconStyle::filled, QStringLiteral("star")};
inline const IconGlyph lightBulb{IconStyle::filled, QStringLiteral("lightbulb")};
inline const IconGlyph search{IconStyle::filled, QStringLiteral("search")};
// school comes in all three styles under one ligature, with one constant per style.
inline const IconGlyph school{IconStyle::filled, QStringLiteral("school")};
inline const IconGlyph schoolRounded{IconStyle::rounded, QStringLiteral("school")};
inline const IconGlyph schoolOutline{IconStyle::outlined, QStringLiteral("school")};
inline const IconGlyph shield{IconStyle::filled, QStringLiteral("shield")};
inline const IconGlyph brokenImage{IconStyle::filled, QStringLiteral("broken_image")};
inline const IconGlyph audience{IconStyle::filled, QStringLiteral("groups")};
inline const IconGlyph chip{IconStyle::filled, QStringLiteral("memory")};
inline const IconGlyph add{IconStyle::filled, QStringLiteral("add")};
inline const IconGlyph chevronRight{IconStyle::filled, QStringLiteral("chevron_right")};
inline const IconGlyph cancel{IconStyle::filled, QStringLiteral("cancel")};

// Every icon above with the name it is known by here, for the asset sheet and the font checks.
struct Entry {
    // Points at a string literal, so it needs no owner; it matches the constant's identifier.
    const char *label;
    // A non-owning pointer to one of the inline constants above, valid for the whole run.
    const IconGlyph *glyph;
};
// Holds one entry per constant above, in declaration order.
const QList<Entry> &all();
} // namespace AppIcons
