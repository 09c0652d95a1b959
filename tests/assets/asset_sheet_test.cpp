// Draws every asset onto one sheet under the build folder (asset_sheet.png) for review by eye: every picture
// with its path, three frames of each animation, every icon of the table, "din_rounded" at each weight, and
// each sound's name, length and waveform.
#include "app/core/config/app_assets.h"
#include "app/core/config/asset_images.h"
#include "app/core/theme/app_fonts.h"
#include "app/shared/widgets/typography/app_icons.h"
#include "tests/assets/asset_table.h"
#include "tests/assets/sound_decoding.h"
#include "tests/support/build_paths.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMovie>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// With a 20 px margin on each side, 1560 px are left for cells: 1560 / 190 gives 8 cells per row.
constexpr int kWidth = 1600;
// Each cell holds a 180 × 150 picture frame and a 36 px caption below it, leaving about 10 px
// between cells.
constexpr int kCell = 190;
constexpr int kMargin = 20;

// A checkerboard behind each picture makes its transparent parts visible. Rows are 12 px apart,
// and every other row starts 12 px further in, so the grey squares alternate; intersected clips
// the last square to the box.
void checker(QPainter &p, const QRect &box)
{
    p.fillRect(box, QColor(0xEE, 0xEE, 0xEE));
    for (int y = box.top(); y < box.bottom(); y += 12)
        for (int x = box.left() + ((y - box.top()) / 12 % 2) * 12; x < box.right(); x += 24)
            p.fillRect(QRect(x, y, 12, 12).intersected(box), QColor(0xD4, 0xD4, 0xD4));
}

// The heading advances y by 44 px, the amount that the height sum in the test reserves for each of
// the five headings.
void heading(QPainter &p, int &y, const QString &text)
{
    p.setPen(Qt::black);
    p.setFont(AppFonts::font(QStringLiteral("din_rounded"), 26, 800));
    p.drawText(QPoint(kMargin, y + 30), text);
    y += 44;
}

void label(QPainter &p, const QRect &box, const QString &text)
{
    p.setPen(QColor(0x33, 0x33, 0x33));
    p.setFont(AppFonts::font(QStringLiteral("lexend"), 11, 400));
    // TextWrapAnywhere lets a long path with no spaces break mid-word to fit its 180 px caption
    // box.
    p.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere, text);
}

// A picture fitted into a cell with its caption below.
void cell(QPainter &p, int x, int y, const QImage &image, const QString &caption)
{
    const QRect frame(x, y, kCell - 10, kCell - 40);
    checker(p, frame);
    // The picture shrinks or grows to fit the frame without distortion: a 1920 × 1080 picture in a
    // 180 × 150 frame becomes about 180 × 101.
    const QSize fitted = image.size().scaled(frame.size(), Qt::KeepAspectRatio);
    const QRect target(frame.center() - QPoint(fitted.width() / 2, fitted.height() / 2), fitted);
    p.drawImage(target, image);
    label(p, QRect(x, y + kCell - 38, kCell - 10, 36), caption);
}

void grid(QPainter &p, int &y, const QList<std::pair<QImage, QString>> &cells)
{
    // Cells are placed row by row. y then advances by the row count rounded up, so 29 pictures at
    // 8 per row take 4 rows, or 760 px.
    const int perRow = (kWidth - 2 * kMargin) / kCell;
    for (int i = 0; i < cells.size(); ++i)
        cell(p, kMargin + (i % perRow) * kCell, y + (i / perRow) * kCell, cells[i].first, cells[i].second);
    y += ((cells.size() + perRow - 1) / perRow) * kCell;
}

QList<QImage> threeFrames(const QString &path)
{
    // GIFs are read in order only: step through and keep the first, middle and last frame.
    QMovie movie(AssetImages::resourcePath(path));
    QList<QImage> frames;
    const int count = movie.frameCount();
    movie.jumpToFrame(0);
    for (int index = 0; index < count; ++index) {
        // Each index is appended at most once, so a one-frame GIF gives one image and a two-frame
        // GIF gives two.
        if (index == 0 || index == count / 2 || index == count - 1)
            frames << movie.currentImage();
        movie.jumpToNextFrame();
    }
    return frames;
}

} // namespace

TEST(AssetSheet, ShowsEveryAsset)
{
    AppAssets::ensureLoaded();
    ASSERT_TRUE(AppFonts::registerAll());

    QList<std::pair<QImage, QString>> pictures;
    for (const AssetRow &row : readAssetTable()) {
        // Only PNG and JPEG rows are shown as pictures; the GIFs appear as frames below.
        if (row.path.endsWith(QStringLiteral(".png")) || row.path.endsWith(QStringLiteral(".jpg")))
            pictures.append({QImage(QStringLiteral(":/assets/") + row.path), row.path});
    }
    QList<std::pair<QImage, QString>> frames;
    for (const QString &path : {AssetImages::explosion, AssetImages::fire}) {
        const QList<QImage> three = threeFrames(path);
        for (int i = 0; i < three.size(); ++i)
            frames.append({three[i], QFileInfo(path).fileName() + QStringLiteral(" frame %1").arg(i + 1)});
    }
    struct Sound {
        QString name;
        DecodedSound decoded;
    };
    QList<Sound> sounds;
    // Each sound is reduced to 600 peaks, one per vertical line of its waveform.
    for (const char *name : {"piano.mp3", "boom.mp3", "notify.mp3"})
        sounds.append({QString::fromLatin1(name),
                       decodeSound(QStringLiteral(":/assets/sounds/") + QString::fromLatin1(name), 600)});

    const int perRow = (kWidth - 2 * kMargin) / kCell;
    const int iconsPerRow = (kWidth - 2 * kMargin) / 150;
    // The height is the sum of what the drawing below adds to y: five 44 px headings, two margins,
    // picture and frame rows at kCell each, icon rows at 80 px, four font lines at 50 px and 110
    // px per sound.
    const int height = 44 * 5 + kMargin * 2 + ((pictures.size() + perRow - 1) / perRow) * kCell +
                       ((frames.size() + perRow - 1) / perRow) * kCell +
                       ((AppIcons::all().size() + iconsPerRow - 1) / iconsPerRow) * 80 + 4 * 50 + sounds.size() * 110;
    QImage sheet(kWidth, height, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    int y = kMargin;

    heading(p, y, QStringLiteral("Pictures"));
    grid(p, y, pictures);
    heading(p, y, QStringLiteral("Animations"));
    grid(p, y, frames);

    heading(p, y, QStringLiteral("Icons"));
    for (int i = 0; i < AppIcons::all().size(); ++i) {
        const AppIcons::Entry &entry = AppIcons::all()[i];
        // Icon boxes are 150 px apart, so 1560 / 150 gives 10 per row. Each box is 140 × 76 inside
        // an 80 px row.
        const QRect box(kMargin + (i % iconsPerRow) * 150, y + (i / iconsPerRow) * 80, 140, 76);
        p.setPen(QColor(0x1F, 0x29, 0x37));
        p.setFont(AppFonts::iconFont(36, entry.glyph->style));
        // The glyph's name is drawn as text in the icon font, which turns the whole name into the
        // icon (the fonts test checks it is one glyph).
        p.drawText(QRect(box.left(), box.top(), box.width(), 44), Qt::AlignCenter, entry.glyph->name);
        const char *style = entry.glyph->style == IconStyle::rounded    ? " (rounded)"
                            : entry.glyph->style == IconStyle::outlined ? " (outlined)"
                                                                        : "";
        label(p, QRect(box.left(), box.top() + 46, box.width(), 30), QString::fromLatin1(entry.label) + QString::fromLatin1(style));
    }
    y += ((AppIcons::all().size() + iconsPerRow - 1) / iconsPerRow) * 80;

    heading(p, y, QStringLiteral("din_rounded"));
    for (int weight : {400, 600, 700, 900}) {
        p.setPen(Qt::black);
        p.setFont(AppFonts::font(QStringLiteral("din_rounded"), 30, weight));
        p.drawText(QPoint(kMargin, y + 36), QStringLiteral("%1  CHALLENGE SCROLL  Master the art of speed 0123456789").arg(weight));
        y += 50;
    }

    heading(p, y, QStringLiteral("Sounds"));
    for (const Sound &sound : sounds) {
        p.setPen(Qt::black);
        p.setFont(AppFonts::font(QStringLiteral("lexend"), 16, 600));
        // On success the caption shows the length with two decimals, such as "boom.mp3  1.25 s";
        // on failure the error text takes its place.
        const QString caption = sound.decoded.error.isEmpty()
                                    ? QStringLiteral("%1  %2 s").arg(sound.name).arg(sound.decoded.seconds, 0, 'f', 2)
                                    : QStringLiteral("%1  %2").arg(sound.name, sound.decoded.error);
        p.drawText(QPoint(kMargin, y + 20), caption);
        const QRect wave(kMargin, y + 28, kWidth - 2 * kMargin, 72);
        p.fillRect(wave, QColor(0xF1, 0xF5, 0xF9));
        const int n = sound.decoded.peaks.size();
        for (int i = 0; i < n; ++i) {
            // Each peak is a vertical line at the centre of its slice: with 600 peaks across 1560
            // px, peak i sits at x = 20 + (i + 0.5) × 2.6.
            const double x = wave.left() + (i + 0.5) * wave.width() / n;
            // A peak of 1.0 spans the full 72 px band and a peak of 0.5 spans 36 px, both centred
            // on the band's middle line.
            const double half = sound.decoded.peaks[i] * wave.height() / 2;
            p.setPen(QPen(QColor(0x25, 0x63, 0xEB), 1.5));
            p.drawLine(QPointF(x, wave.center().y() - half), QPointF(x, wave.center().y() + half));
        }
        y += 110;
    }
    // The painter is ended before saving, so that all drawing is finished on the image.
    p.end();

    const QString out = buildPath(QStringLiteral("asset_sheet.png"));
    ASSERT_TRUE(sheet.save(out)) << qPrintable(out);
    // 17 screen pictures plus 12 avatars: the table must list exactly 29 PNG and JPEG files.
    EXPECT_EQ(pictures.size(), screenPicturePaths().size() + 12);
    // Sounds are checked after saving, so the sheet is still written when a sound fails to decode.
    for (const Sound &sound : sounds)
        EXPECT_TRUE(sound.decoded.error.isEmpty()) << qPrintable(sound.decoded.error);
}
