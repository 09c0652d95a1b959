/*
 * Registers the bundled font files with Qt's font database once per process and turns style family
 * keys into QFont values. registerAll links the asset resource in, then passes each resource path
 * to addAppFontFile, which hands uncompressed resources over from memory and otherwise loads by
 * path. Any failure is recorded in a file-level flag that later calls return. font and iconFont
 * map a family key to concrete families, clamp size and weight, and turn hinting off.
 */
#include "app/core/theme/app_fonts.h"

#include "app/core/utils/app_logger.h"

#include <QFontDatabase>
#include <QResource>
#include <QStringList>

// The resource object sits in an archive for the test programs; naming its initialiser links it in.
static void initAssetResources() { Q_INIT_RESOURCE(assets); }

namespace {
// Set on the first registerAll call whether or not it succeeds, so later calls only return the
// stored result and never retry a failed file.
bool g_registered = false;
// Starts true and can only drop to false, so a single failed file makes every later registerAll
// return false.
bool g_ok = true;

// A font stored uncompressed is handed to the font database in place: reading it through a file would
// copy every font (megabytes) onto the heap and touch all of its pages, though a screen needs few glyphs.
int addAppFontFile(const QString &path)
{
    const QResource resource(path);
    // The raw data pointer is only usable when the resource is stored uncompressed; fromRawData
    // wraps it without copying the bytes.
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression && resource.data())
        return QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
            reinterpret_cast<const char *>(resource.data()), static_cast<qsizetype>(resource.size())));
    // Compressed resources go through the path instead; both calls return a negative id on
    // failure, which is what registerAll tests.
    return QFontDatabase::addApplicationFont(path);
}
} // namespace

bool AppFonts::registerAll()
{
    if (g_registered)
        return g_ok;
    g_registered = true;
    // Has to run before any path below is looked up, since the resource is only linked in through
    // this call.
    initAssetResources();
    const char *files[] = {
        ":/assets/fonts/lexend/Lexend_400Regular.ttf", ":/assets/fonts/lexend/Lexend_500Medium.ttf",
        ":/assets/fonts/lexend/Lexend_600SemiBold.ttf", ":/assets/fonts/lexend/Lexend_700Bold.ttf",
        ":/assets/fonts/lexend/Lexend_800ExtraBold.ttf", ":/assets/fonts/lexend/Lexend_900Black.ttf", ":/assets/fonts/material_icons/MaterialIcons_400Regular.ttf",
        ":/assets/fonts/nunito/Nunito_400Regular.ttf", ":/assets/fonts/nunito/Nunito_500Medium.ttf",
        ":/assets/fonts/nunito/Nunito_600SemiBold.ttf", ":/assets/fonts/nunito/Nunito_700Bold.ttf",
        ":/assets/fonts/nunito/Nunito_800ExtraBold.ttf", ":/assets/fonts/nunito/Nunito_900Black.ttf",
        ":/assets/fonts/material_symbols/MaterialSymbolsRounded_400Regular.ttf",
        ":/assets/fonts/material_symbols/MaterialSymbolsOutlined_400Regular.ttf",
    };
    for (const char *file : files) {
        // A failed file is logged and marks the result false, but the loop carries on so the
        // remaining fonts still register.
        if (addAppFontFile(QString::fromLatin1(file)) < 0) {
            g_ok = false;
            AppLogger::e(QStringLiteral("AppFonts: could not register %1").arg(QString::fromLatin1(file)));
        }
    }
    return g_ok;
}

QString AppFonts::textFamily() { return QStringLiteral("Lexend"); }
QString AppFonts::roundedFamily() { return QStringLiteral("Nunito"); }

QString AppFonts::iconFamily(IconStyle style)
{
    switch (style) {
    case IconStyle::rounded:
        return QStringLiteral("Material Symbols Rounded");
    case IconStyle::outlined:
        return QStringLiteral("Material Symbols Outlined");
    case IconStyle::filled:
        break;
    }
    // filled, and any value outside the enum, ends up here with the Material Icons family.
    return QStringLiteral("Material Icons");
}

QFont AppFonts::font(const QString &family, double pixelSize, int weight, double letterSpacing)
{
    QFont f;
    const QString lower = family.toLower();
    // An empty key counts as Lexend; the emoji family comes second so Qt falls back to it for
    // glyphs Lexend lacks.
    if (lower == QStringLiteral("lexend") || lower.isEmpty()) {
        f.setFamilies(QStringList() << textFamily() << QStringLiteral("Noto Color Emoji"));
    } else if (lower == QStringLiteral("lexend_bold")) {
        f.setFamilies(QStringList() << textFamily() << QStringLiteral("Noto Color Emoji"));
        // Overrides the caller's weight, so font("lexend_bold", 14, 400) still yields weight 700.
        weight = 700;
    } else if (lower == QStringLiteral("din_rounded")) {
        f.setFamilies(QStringList() << roundedFamily() << QStringLiteral("Noto Color Emoji"));
    } else if (lower == QStringLiteral("monospace")) {
        f.setFamily(QStringLiteral("monospace"));
        f.setStyleHint(QFont::TypeWriter);
    } else {
        // Any other key is passed through unchanged as a system family name, keeping its original
        // case.
        f.setFamily(family);
    }
    // Rounded and floored at 1: 13.6 becomes 14, and 0.3 becomes 1 rather than a pixel size of 0.
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    // Clamped before the cast, so a weight of 950 becomes 900 and 50 becomes 100.
    f.setWeight(static_cast<QFont::Weight>(qBound(100, weight, 900)));
    // Spacing is only touched when nonzero, leaving Qt's default spacing mode otherwise.
    if (letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QFont AppFonts::iconFont(double pixelSize, IconStyle style)
{
    QFont f(iconFamily(style));
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    return f;
}
