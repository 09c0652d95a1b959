// asset_render: draws the application's generated pictures. Every output is a pure function of its inputs
// (hand-written SVGs, emoji SVGs, seeds), so a rerun writes the same bytes.
//
//   asset_render svg OUT W H IN.svg                 an SVG rendered to W x H (JPEG when OUT ends in .jpg)
//   asset_render compose OUT W H LAYER...           LAYER = file.svg or file.svg@x,y,w,h (fractions of W, H)
//   asset_render avatar OUT SIZE #RRGGBB EMOJI.svg  an emoji on a coloured disc, transparent corners
//   asset_render scatter OUT W H SEED KIND N LAYER...  layers, then N scattered shapes (stars|digits|confetti)
//   asset_render explosion DIR SIZE FRAMES SEED     burst frames frame_NN.png
//   asset_render fire DIR SIZE FRAMES SEED          flame frames frame_NN.png (the last leads into the first)
#include "app/core/domain/seeded_random.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgRenderer>
#include <QTextStream>
#include <QtMath>

#include <cstdio>

namespace {

// Prints to stderr with the tool's prefix and exits with status 1; being noreturn, it lets callers
// stop on bad input without a return path.
[[noreturn]] void fail(const QString &message)
{
    std::fprintf(stderr, "asset_render: %s\n", qPrintable(message));
    std::exit(1);
}

// Premultiplied ARGB filled with transparency, so every pixel that no layer covers stays
// see-through in a PNG.
QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// JPEG has no alpha, so the picture is first painted over white. PNG output is converted to
// non-premultiplied ARGB32. Only a lowercase ".jpg" suffix selects JPEG (quality 86); any other
// name is written as PNG with the default quality.
void save(const QImage &image, const QString &out)
{
    const bool jpeg = out.endsWith(QStringLiteral(".jpg"));
    QImage finished = image;
    if (jpeg) {
        finished = QImage(image.size(), QImage::Format_RGB32);
        finished.fill(Qt::white);
        QPainter p(&finished);
        p.drawImage(0, 0, image);
    } else {
        finished = image.convertToFormat(QImage::Format_ARGB32);
    }
    if (!finished.save(out, jpeg ? "JPG" : "PNG", jpeg ? 86 : -1))
        fail(QStringLiteral("could not write %1").arg(out));
}

void drawSvg(QPainter &p, const QString &file, const QRectF &box)
{
    QSvgRenderer renderer(file);
    if (!renderer.isValid())
        fail(QStringLiteral("not a readable SVG: %1").arg(file));
    // Keep the aspect ratio, centred in the box.
    const QSizeF size = renderer.viewBoxF().size().scaled(box.size(), Qt::KeepAspectRatio);
    const QRectF target(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
    renderer.render(&p, target);
}

// "file.svg@x,y,w,h" with fractions of the picture, or a bare file for the whole picture.
void drawLayer(QPainter &p, const QString &layer, int w, int h)
{
    const int at = layer.indexOf(QLatin1Char('@'));
    if (at < 0) {
        drawSvg(p, layer, QRectF(0, 0, w, h));
        return;
    }
    const QStringList parts = layer.mid(at + 1).split(QLatin1Char(','));
    if (parts.size() != 4)
        fail(QStringLiteral("bad layer %1").arg(layer));
    const QRectF box(parts[0].toDouble() * w, parts[1].toDouble() * h, parts[2].toDouble() * w, parts[3].toDouble() * h);
    drawSvg(p, layer.left(at), box);
}

QColor pick(SeededRandom &random, const QList<QColor> &colors)
{
    // Takes exactly one draw from the generator, so the order of picks shapes every later random
    // value.
    return colors[static_cast<int>(random.nextInt(colors.size()))];
}

const QList<QColor> &festiveColors()
{
    static const QList<QColor> colors{QColor(0xF8, 0x71, 0x71), QColor(0xFB, 0xBF, 0x24), QColor(0x34, 0xD3, 0x99),
                                      QColor(0x60, 0xA5, 0xFA), QColor(0xA7, 0x8B, 0xFA), QColor(0xF4, 0x72, 0xB6)};
    return colors;
}

// Ten vertices alternating outer and inner radius, 36 degrees (pi/5) apart, give a five-pointed
// star. The first point is straight up (-pi/2), then rotated by `turn`.
QPainterPath starPath(const QPointF &c, double outer, double inner, double turn)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = turn + i * M_PI / 5 - M_PI / 2;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        i == 0 ? path.moveTo(pt) : path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

void scatter(QPainter &p, SeededRandom &random, const QString &kind, int count, int w, int h)
{
    // The shorter side is the unit, so shapes keep their size relative to the picture whatever its
    // aspect.
    const double unit = std::min(w, h);
    for (int i = 0; i < count; ++i) {
        // Position and turn are drawn before any kind-specific values, so for a given seed, kind
        // and count the drawing is fixed.
        const QPointF c(random.nextDouble() * w, random.nextDouble() * h);
        const double turn = random.nextDouble() * 2 * M_PI;
        if (kind == QStringLiteral("confetti")) {
            const QColor color = pick(random, festiveColors());
            // Taking nextDouble as lying between 0 and 1, the length spans 5% to 10% of the unit;
            // with a unit of 1000 and a draw of 0.5 it is 75 px.
            const double len = unit * (0.05 + 0.05 * random.nextDouble());
            const int shape = static_cast<int>(random.nextInt(3));
            // save/restore keeps each shape's translate and rotate from piling onto the next
            // shape.
            p.save();
            p.translate(c);
            p.rotate(qRadiansToDegrees(turn));
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            if (shape == 0)
                p.drawRoundedRect(QRectF(-len / 2, -len / 5, len, len / 2.5), len / 10, len / 10);
            else if (shape == 1)
                p.drawEllipse(QPointF(0, 0), len / 3.5, len / 3.5);
            else {
                QPainterPath wave;
                wave.moveTo(-len / 2, 0);
                wave.cubicTo(-len / 6, -len / 3, len / 6, len / 3, len / 2, 0);
                // The wave is a stroked open curve with round caps, not a filled shape.
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(color, len / 6, Qt::SolidLine, Qt::RoundCap));
                p.drawPath(wave);
            }
            p.restore();
        } else if (kind == QStringLiteral("stars")) {
            // With a unit of 1000 and a draw of 0.5, the outer radius is 13 px and the inner
            // radius is 45% of it.
            const double r = unit * (0.006 + 0.014 * random.nextDouble());
            QColor color(255, 255, 255, 90 + static_cast<int>(random.nextInt(120)));
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawPath(starPath(c, r, r * 0.45, turn));
        } else if (kind == QStringLiteral("digits")) {
            // The digit is drawn before the sign choice, so the random stream moves on the same
            // way whether a digit or a sign is shown.
            const QString digit = QString::number(random.nextInt(10));
            const QStringList signs{QStringLiteral("+"), QStringLiteral("−"), QStringLiteral("×"), QStringLiteral("÷")};
            const QString text = random.nextInt(3) == 0 ? signs[static_cast<int>(random.nextInt(4))] : digit;
            QFont font;
            // Nunito is registered in main before any mode runs, so text does not depend on the
            // machine's fonts.
            font.setFamily(QStringLiteral("Nunito"));
            font.setWeight(QFont::Black);
            font.setPixelSize(static_cast<int>(unit * (0.04 + 0.06 * random.nextDouble())));
            p.save();
            p.translate(c);
            // The turn in degrees (0 to 360) divided by 8, minus 22, tilts the text gently, by
            // about -22 to +23 degrees.
            p.rotate(qRadiansToDegrees(turn) / 8 - 22);
            p.setFont(font);
            p.setPen(QColor(255, 255, 255, 28 + static_cast<int>(random.nextInt(36))));
            // A 2*unit box centred on the origin lets AlignCenter put the glyph on the chosen
            // point.
            p.drawText(QRectF(-unit, -unit, 2 * unit, 2 * unit), Qt::AlignCenter, text);
            p.restore();
        } else {
            // toInt has already made the count at least 1, so an unknown kind always stops the
            // tool here.
            fail(QStringLiteral("unknown scatter kind %1").arg(kind));
        }
    }
}

QString framePath(const QString &dir, int i)
{
    // Zero-pads to two digits: dir "out", i = 7 gives "out/frame_07.png".
    return QStringLiteral("%1/frame_%2.png").arg(dir).arg(i, 2, 10, QLatin1Char('0'));
}

// A burst: a flash that grows and fades, a ring, and sparks flying out along fixed rays.
void explosion(const QString &dir, int size, int frames, std::int64_t seed)
{
    SeededRandom random(seed);
    struct Spark { double angle; double speed; double size; QColor color; };
    QList<Spark> sparks;
    const QList<QColor> colors{QColor(0xFF, 0xF1, 0x76), QColor(0xFF, 0xB7, 0x4D), QColor(0xFF, 0x70, 0x43),
                               QColor(0xFF, 0xFF, 0xFF)};
    // All spark draws happen before the first frame, so every frame moves the same 18 sparks.
    // Their rays are 20 degrees apart, each jittered by up to 0.3 radians.
    for (int i = 0; i < 18; ++i)
        sparks.append({i * 2 * M_PI / 18 + random.nextDouble() * 0.3, 0.6 + 0.4 * random.nextDouble(),
                       0.03 + 0.03 * random.nextDouble(), pick(random, colors)});
    const QPointF c(size / 2.0, size / 2.0);
    const double r = size / 2.0;
    for (int f = 0; f < frames; ++f) {
        // Example: with 4 frames, t is 0.25, 0.5, 0.75 and 1. The last frame has fade 0, so the
        // flash, ring and sparks are fully transparent there.
        const double t = (f + 1.0) / frames; // 0 < t <= 1
        QImage image = blank(size, size);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const double fade = 1.0 - t;
        // Flash.
        const double flash = r * (0.35 + 0.6 * std::sqrt(t));
        QRadialGradient glow(c, flash);
        glow.setColorAt(0, QColor(255, 255, 220, static_cast<int>(255 * fade)));
        glow.setColorAt(0.45, QColor(255, 190, 60, static_cast<int>(230 * fade)));
        glow.setColorAt(1, QColor(255, 90, 30, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(c, flash, flash);
        // Ring.
        p.setBrush(Qt::NoBrush);
        // The +0.5 keeps the pen width above zero when fade reaches 0.
        p.setPen(QPen(QColor(255, 160, 50, static_cast<int>(200 * fade)), r * 0.08 * fade + 0.5));
        p.drawEllipse(c, r * 0.9 * t, r * 0.9 * t);
        // Sparks.
        for (const Spark &s : sparks) {
            // Sparks start at 20% of the radius and move outward faster the higher their speed.
            const double d = r * (0.2 + 0.75 * s.speed * std::sqrt(t));
            const QPointF at(c.x() + d * std::cos(s.angle), c.y() + d * std::sin(s.angle));
            QColor color = s.color;
            color.setAlphaF(fade);
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            // The outer radius shrinks from 1.2 to 0.6 times the spark size over the burst while
            // the inner radius stays fixed.
            p.drawPath(starPath(at, size * s.size * (1.2 - 0.6 * t) + 0.5, size * s.size * 0.45, s.angle));
        }
        p.end();
        save(image, framePath(dir, f));
    }
}

// A flame of layered tongues whose flicker repeats every `frames` frames.
void fire(const QString &dir, int size, int frames, std::int64_t seed)
{
    SeededRandom random(seed);
    // Four layers read phases[l] and phases[l+1], so only indices 0 to 4 are used.
    double phases[6];
    for (double &phase : phases)
        phase = random.nextDouble() * 2 * M_PI;
    const QList<QColor> layers{QColor(0xEF, 0x44, 0x44), QColor(0xF9, 0x73, 0x16), QColor(0xFB, 0xBF, 0x24),
                               QColor(0xFE, 0xF0, 0x8A)};
    for (int f = 0; f < frames; ++f) {
        // a runs from 0 to just under 2*pi, and sin(a) and sin(2a) both return to their start at f
        // = frames, so the frame after the last matches the first.
        const double a = 2 * M_PI * f / frames; // whole periods only, so the loop has no seam
        QImage image = blank(size, size);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Each layer is 20% smaller than the one before and is painted later, so red sits at the
        // back and pale yellow at the centre, all sharing a base at 94% of the height.
        const double base = size * 0.94;
        for (int l = 0; l < layers.size(); ++l) {
            const double scale = 1.0 - l * 0.2;
            const double width = size * 0.40 * scale;
            const double height = size * 0.82 * scale * (1.0 + 0.06 * std::sin(a + phases[l]));
            const double sway = size * 0.05 * scale * std::sin(a * 2 + phases[l + 1]);
            const double cx = size / 2.0;
            QPainterPath flame;
            flame.moveTo(cx, base);
            // The outline bulges left up to the swaying tip, curls down the right side, then
            // closes back to the centre of the base.
            flame.cubicTo(cx - width * 1.3, base, cx - width * 0.9, base - height * 0.55, cx + sway, base - height);
            flame.cubicTo(cx + width * 0.2 + sway, base - height * 0.7, cx + width * 1.3, base - height * 0.45,
                          cx + width * 0.95, base - height * 0.2);
            flame.cubicTo(cx + width * 0.85, base, cx + width * 0.3, base, cx, base);
            p.setBrush(layers[l]);
            p.drawPath(flame);
        }
        p.end();
        save(image, framePath(dir, f));
    }
}

int toInt(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // Rejects text that is not a number, and also zero and negatives, so sizes, frame counts and
    // shape counts are all at least 1.
    if (!ok || value <= 0)
        fail(QStringLiteral("not a positive whole number: %1").arg(text));
    return value;
}

} // namespace

int main(int argc, char **argv)
{
    // A QGuiApplication rather than a core one is needed for the font database and painting text.
    QGuiApplication app(argc, argv);
    // Text in pictures uses the shipped rounded font, never whatever the machine has.
    if (QFontDatabase::addApplicationFont(QStringLiteral(VANTREL_SOURCE_DIR "/assets/fonts/nunito/Nunito_900Black.ttf")) < 0)
        fail(QStringLiteral("the Nunito font is missing"));
    // Drops the program name, so args[0] is the mode and args[1] is the output file or directory.
    const QStringList args = app.arguments().mid(1);
    const auto need = [&](int n) {
        if (args.size() < n)
            fail(QStringLiteral("too few arguments for %1").arg(args.value(0)));
    };
    need(1);
    const QString mode = args[0];
    // svg is compose with a single layer; both draw every argument from index 4 on as a layer, in
    // order.
    if (mode == QStringLiteral("svg") || mode == QStringLiteral("compose")) {
        need(5);
        const int w = toInt(args[2]), h = toInt(args[3]);
        QImage image = blank(w, h);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        for (const QString &layer : args.mid(4))
            drawLayer(p, layer, w, h);
        p.end();
        save(image, args[1]);
    } else if (mode == QStringLiteral("avatar")) {
        need(5);
        const int size = toInt(args[2]);
        QImage image = blank(size, size);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor disc(args[3]);
        // The highlight centre sits up and to the left, fading from 18% lighter to the given
        // colour, which gives the disc a shaded look.
        QRadialGradient shade(QPointF(size * 0.35, size * 0.3), size * 0.75);
        shade.setColorAt(0, disc.lighter(118));
        shade.setColorAt(1, disc);
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        p.drawEllipse(QRectF(0, 0, size, size));
        // The emoji is inset 16% on each side, inside a square 68% of the avatar.
        drawSvg(p, args[4], QRectF(size * 0.16, size * 0.16, size * 0.68, size * 0.68));
        p.end();
        save(image, args[1]);
    } else if (mode == QStringLiteral("scatter")) {
        need(7);
        const int w = toInt(args[2]), h = toInt(args[3]);
        SeededRandom random(args[4].toLongLong());
        QImage image = blank(w, h);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Layers start after SEED, KIND and N; with none given, only the scattered shapes are
        // drawn.
        const QStringList layers = args.mid(7);
        // The first layer is the ground, the scattered shapes go above it and below the rest.
        if (!layers.isEmpty())
            drawLayer(p, layers.first(), w, h);
        scatter(p, random, args[5], toInt(args[6]), w, h);
        for (const QString &layer : layers.mid(1))
            drawLayer(p, layer, w, h);
        p.end();
        save(image, args[1]);
    } else if (mode == QStringLiteral("explosion") || mode == QStringLiteral("fire")) {
        need(5);
        // Creates the frame directory, including any missing parents, before frames are written
        // into it.
        QDir().mkpath(args[1]);
        if (mode == QStringLiteral("explosion"))
            explosion(args[1], toInt(args[2]), toInt(args[3]), args[4].toLongLong());
        else
            fire(args[1], toInt(args[2]), toInt(args[3]), args[4].toLongLong());
    } else {
        fail(QStringLiteral("unknown mode %1").arg(mode));
    }
    return 0;
}
