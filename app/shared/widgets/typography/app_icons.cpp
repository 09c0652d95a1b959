/*
 * Builds, on first call, the one list of every icon constant in AppIcons with its label; later
 * calls return the same list.
 */
#include "app/shared/widgets/typography/app_icons.h"

namespace AppIcons {
const QList<Entry> &all()
{
    // Each label is the constant's own name, and entries follow the header's order; an icon added
    // to the header appears here only when its line is added too.
    static const QList<Entry> entries{
        {"errorOutline", &errorOutline},
        {"error", &error},
        {"systemUpdate", &systemUpdate},
        {"backArrow", &backArrow},
        {"backArrowRounded", &backArrowRounded},
        {"eyeOpen", &eyeOpen},
        {"eyeClosed", &eyeClosed},
        {"close", &close},
        {"tick", &tick},
        {"tickCircle", &tickCircle},
        {"refresh", &refresh},
        {"wifiOff", &wifiOff},
        {"personOff", &personOff},
        {"personOutline", &personOutline},
        {"trophy", &trophy},
        {"medal", &medal},
        {"ranking", &ranking},
        {"lightning", &lightning},
        {"fire", &fire},
        {"radar", &radar},
        {"menu", &menu},
        {"gamepad", &gamepad},
        {"edit", &edit},
        {"timer", &timer},
        {"clock", &clock},
        {"history", &history},
        {"lock", &lock},
        {"home", &home},
        {"play", &play},
        {"stop", &stop},
        {"flag", &flag},
        {"star", &star},
        {"lightBulb", &lightBulb},
        {"search", &search},
        {"school", &school},
        {"schoolRounded", &schoolRounded},
        {"schoolOutline", &schoolOutline},
        {"shield", &shield},
        {"brokenImage", &brokenImage},
        {"audience", &audience},
        {"chip", &chip},
        {"add", &add},
        {"chevronRight", &chevronRight},
        {"cancel", &cancel},
    };
    // The function-local static is built once and lives to the end of the program, so the returned
    // reference stays valid.
    return entries;
}
} // namespace AppIcons
