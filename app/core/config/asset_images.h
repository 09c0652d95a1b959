#pragma once

#include <QPixmap>
#include <QSet>
#include <QSize>
#include <QString>

class QMovie;
class QObject;

// Pictures shipped as assets, by the path the screens write ("assets/images/..."), read from the
// compiled-in resources (":/assets/..."). A missing or undecodable asset logs one warning and gives an
// empty picture; it never throws.
class AssetImages {
public:
    // Splash and podium.
    static inline const QString codeLogo = QStringLiteral("assets/images/code_logo_cropped.png");
    static inline const QString podiumBackground = QStringLiteral("assets/images/podium_bg.png");
    static inline const QString confetti = QStringLiteral("assets/images/confetti.png");
    // Game headers and home cards.
    static inline const QString arith = QStringLiteral("assets/images/arith.png");
    static inline const QString maths = QStringLiteral("assets/images/maths.png");
    static inline const QString puzzle = QStringLiteral("assets/images/puzzle.png");
    static inline const QString quiz = QStringLiteral("assets/images/quiz.png");
    static inline const QString ninjaNumberBackground = QStringLiteral("assets/images/ninja_number_bg.png");
    // Empty states, streak card, onboarding.
    static inline const QString noInternet = QStringLiteral("assets/images/no_internet.png");
    static inline const QString noGlobalPlayers = QStringLiteral("assets/images/no_gobal_players.png");
    static inline const QString waveKid = QStringLiteral("assets/images/wave_kid.png");
    static inline const QString onboard = QStringLiteral("assets/images/onboard.jpg");
    // Small pictures.
    static inline const QString google = QStringLiteral("assets/icons/google.png");
    static inline const QString solo = QStringLiteral("assets/icons/solo.png");
    static inline const QString race = QStringLiteral("assets/icons/race.png");
    static inline const QString xp = QStringLiteral("assets/icons/xp.png");
    static inline const QString whatsapp = QStringLiteral("assets/icons/whatsapp.png");
    // Animations.
    static inline const QString explosion = QStringLiteral("assets/animated_gifs/explosion.gif");
    static inline const QString fire = QStringLiteral("assets/animated_gifs/fire.gif");

    // "assets/avatars/avatar_<n>.png" for n from 1 to 12.
    static QString avatar(int number);

    // The resource path (":/assets/...") of an asset path ("assets/..."), as AppAssets::resourcePath.
    static QString resourcePath(const QString &assetPath);

    // The decoded picture, decoded once and then kept in QPixmapCache.
    static QPixmap pixmap(const QString &assetPath);
    // The decoded picture, neither taken from the cache nor kept in it: for a picture shown only at another
    // size, so that its copy at that size is all that stays in memory. The same pixels as `pixmap`.
    static QPixmap decode(const QString &assetPath);
    // Decodes into the cache ahead of first use; false when the asset cannot be read.
    static bool precache(const QString &assetPath);
    // The asset paths whose pictures the cache holds now.
    static QSet<QString> cachedAssets();
    // Drops the picture from the cache; whoever still shows it keeps its own copy until it goes.
    static void release(const QString &assetPath);

    // An animated picture scaled to `box` (an empty box keeps its own size), not yet started. Never null;
    // a missing asset gives a movie that is not valid and shows nothing.
    static QMovie *movie(const QString &assetPath, const QSize &box, QObject *parent);

    // Tests only: forget which assets were already reported missing.
    static void resetWarningsForTests();
};
