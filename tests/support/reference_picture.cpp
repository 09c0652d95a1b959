/*
 * Compares a rendered picture pixel by pixel with a PNG stored under tests/references.
 * compareWithReference only counts; expectMatchesReference reads the reference, asks for a
 * comparison and decides from the result and the renew flag. It either passes, writes the
 * reference in renew mode, or fails the test after saving the actual picture and a red-on-grey map
 * of changed pixels under the build's screens folder.
 */
#include "tests/support/reference_picture.h"

#include "tests/support/build_paths.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Both sides become ARGB32, so scan lines can be read as QRgb arrays and pictures of different
// formats compare alike.
QImage comparableOf(const QImage &image) { return image.convertToFormat(QImage::Format_ARGB32); }

// Any one of the four channels past the tolerance marks the pixel: with tolerance 2, red 100
// against 102 is unchanged, 100 against 103 is changed.
bool referencePixelChanged(QRgb p, QRgb q, int tolerance)
{
    const auto far = [&](int x, int y) { return std::abs(x - y) > tolerance; };
    return far(qRed(p), qRed(q)) || far(qGreen(p), qGreen(q)) || far(qBlue(p), qBlue(q)) || far(qAlpha(p), qAlpha(q));
}

// Set, non-empty and not exactly "0" turns renew mode on, so "1" or "yes" both do.
bool renewingReferences()
{
    const char *value = std::getenv("VANTREL_RENEW_REFERENCES");
    return value && *value && QByteArray(value) != "0";
}

// Compressed hard: the references live in the repository.
bool saveCompressed(const QImage &image, const QString &file)
{
    // The folder is made first, since a new reference may be the first in its folder. Quality 0
    // asks the PNG writer for its smallest file.
    QDir().mkpath(QFileInfo(file).absolutePath());
    return image.save(file, "PNG", 0);
}

} // namespace

ReferenceComparison compareWithReference(const QImage &picture, const QImage &reference, ReferenceTolerance tolerance)
{
    ReferenceComparison out;
    // Different sizes return at once with zero counts, so matches() is false.
    out.sameSize = picture.size() == reference.size();
    if (!out.sameSize)
        return out;
    // Computed in qsizetype so large pictures do not overflow int. 400 x 300 = 120000 pixels at
    // 300 per million allows 36. Division rounds down, so a picture under 3334 pixels allows none.
    out.allowedPixels = qsizetype(picture.width()) * picture.height() * tolerance.changedPerMillion / 1'000'000;
    const QImage a = comparableOf(picture), b = comparableOf(reference);
    for (int y = 0; y < a.height(); ++y) {
        const auto *rowA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rowB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (!referencePixelChanged(rowA[x], rowB[x], tolerance.channelTolerance))
                continue;
            ++out.changedPixels;
            // Uniting an empty QRect with a pixel gives that pixel, so the area grows into the
            // bounding box of all changes.
            out.changedArea |= QRect(x, y, 1, 1);
        }
    }
    return out;
}

void expectMatchesReference(const QImage &picture, const QString &name, ReferenceTolerance tolerance)
{
    const QString file = sourcePath(QStringLiteral("tests/references/%1.png").arg(name));
    const QImage reference(file);
    const bool renew = renewingReferences();
    // A missing or unreadable file gives a null image.
    if (reference.isNull()) {
        if (renew) {
            EXPECT_TRUE(saveCompressed(picture, file)) << file.toStdString();
            std::printf("reference %s: new\n", qPrintable(name));
            return;
        }
        ADD_FAILURE() << "no reference picture " << file.toStdString() << " (scripts/renew-references writes it)";
        return;
    }
    const ReferenceComparison result = compareWithReference(picture, reference, tolerance);
    if (result.matches())
        return;
    if (renew) {
        EXPECT_TRUE(saveCompressed(picture, file)) << file.toStdString();
        std::printf("reference %s: renewed, %lld pixels changed\n", qPrintable(name), qlonglong(result.changedPixels));
        return;
    }
    // The actual picture is saved for both a size mismatch and a pixel mismatch.
    const QString failures = buildPath(QStringLiteral("screens"));
    QDir().mkpath(failures);
    const QString actualFile = QStringLiteral("%1/reference-%2-actual.png").arg(failures, name);
    picture.save(actualFile);
    if (result.sameSize) {
        // The reference dimmed, the changed pixels in red over it.
        QImage changes = comparableOf(reference);
        const QImage now = comparableOf(picture);
        for (int y = 0; y < changes.height(); ++y)
            for (int x = 0; x < changes.width(); ++x) {
                const QRgb p = changes.pixel(x, y);
                // qGray lies in 0..255, so dim lies in 170..255. Black becomes 170 and white 255,
                // leaving the red changed pixels the only strong colour.
                const int dim = qGray(p) / 3 + 170;
                changes.setPixel(x, y, referencePixelChanged(now.pixel(x, y), p, tolerance.channelTolerance) ? qRgb(255, 0, 0) : qRgb(dim, dim, dim));
            }
        changes.save(QStringLiteral("%1/reference-%2-changes.png").arg(failures, name));
        ADD_FAILURE() << "the picture left its reference " << name.toStdString() << ": " << result.changedPixels
                      << " pixels changed (at most " << result.allowedPixels << "), within (" << result.changedArea.x() << ", "
                      << result.changedArea.y() << ") " << result.changedArea.width() << " x " << result.changedArea.height()
                      << "; see " << actualFile.toStdString() << " and its -changes.png; a change of look made on purpose is"
                      << " renewed with scripts/renew-references";
    } else {
        ADD_FAILURE() << "the picture is " << picture.width() << " x " << picture.height() << ", its reference " << name.toStdString()
                      << " " << reference.width() << " x " << reference.height() << "; see " << actualFile.toStdString();
    }
}
