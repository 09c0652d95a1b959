/*
 * Lays out, sizes and paints a themed text widget. The text is first prepared: newlines become
 * line separators, and lone emoji words are glued to the word before them. It is then wrapped by
 * QTextLayout at a given width and cut to the line limit, with an ellipsis where asked. layoutFor
 * keeps a small ring of these results, keyed by width, font, line height, text and limits, and
 * sizeHint, heightForWidth and paintEvent all read from it. With a halo, painting first draws a
 * stroked outline image cached in rimFor, and a process-wide accessibility factory makes the
 * widget read as its text.
 */
#include "app/shared/widgets/typography/app_text.h"

#include "app/core/theme/app_fonts.h"
#include "app/shared/widgets/accessibility/kit_accessibility.h"

#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {
// True only for code points in the listed ranges and single values; a surrogate pair must be
// combined before the test.
bool isEmojiPart(char32_t c)
{
    return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) || (c >= 0x2300 && c <= 0x23FF)
           || (c >= 0x2B00 && c <= 0x2BFF) || c == 0x200D || c == 0xFE0F || c == 0x20E3;
}

// A word made only of emoji is glued to the word before it: a wrap never leaves it alone on a line.
QString gluedEmoji(QString t)
{
    // Each space with at least one character after it is checked, and a trailing space ends the
    // loop. E.g. "Well done 🎉" turns the space before the emoji into a no-break space, while "🎉
    // first" is left as is because "first" is not emoji.
    for (qsizetype i = t.indexOf(QLatin1Char(' ')); i >= 0 && i + 1 < t.size(); i = t.indexOf(QLatin1Char(' '), i + 1)) {
        qsizetype end = i + 1;
        bool onlyEmoji = true;
        while (end < t.size() && t[end] != QLatin1Char(' ') && t[end] != QChar::LineSeparator) {
            char32_t c = t[end].unicode();
            qsizetype step = 1;
            // A surrogate pair is read as one code point and stepped over as two units.
            if (t[end].isHighSurrogate() && end + 1 < t.size() && t[end + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(t[end], t[end + 1]);
                step = 2;
            }
            onlyEmoji = onlyEmoji && isEmojiPart(c);
            end += step;
        }
        // The word must be non-empty and follow a non-space, so a run of spaces or a space at the
        // start stays breakable.
        if (onlyEmoji && end > i + 1 && i > 0 && t[i - 1] != QLatin1Char(' ') && t[i - 1] != QChar::LineSeparator)
            t[i] = QChar(QChar::Nbsp);
    }
    return t;
}

QString prepared(const QString &text)
{
    QString t = text;
    // QTextLayout breaks a line at U+2028, so each newline becomes a forced break in the wrapped
    // layout.
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return gluedEmoji(std::move(t));
}
const QString ellipsis = QString(QChar(0x2026));

// A text is read as what it shows, as a label is; a name set on purpose wins.
class AppTextAccessible : public QAccessibleWidget {
public:
    explicit AppTextAccessible(AppText *text) : QAccessibleWidget(text, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        // Only the name is replaced, and only while no accessible name is set; every other text
        // comes from the base.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const AppText *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *appTextAccessibleFactory(const QString &className, QObject *object)
{
    // A text given a role of the kit (a caption left out, say) is described by the kit, whichever factory came first.
    if (className == QLatin1String("AppText"))
        if (auto *text = qobject_cast<AppText *>(object); text && !KitAccessibility::hasRole(text))
            return new AppTextAccessible(text);
    return nullptr;
}

void installAppTextAccessible()
{
    static const bool installed = [] {
        QAccessible::installFactory(appTextAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
} // namespace

AppText::AppText(const QString &text, AppTextVariant variant, QWidget *parent)
    : ScaledWidget(parent), m_text(text), m_variant(variant)
{
    installAppTextAccessible();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    QSizePolicy sp = sizePolicy();
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}

void AppText::changed()
{
    // Most setters change the laid-out shape, so the size hint is refreshed as well as the paint.
    updateGeometry();
    update();
}

void AppText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    changed();
    // A text left out of the reading (its owner reads it) tells no listener of its changes.
    if (QAccessible::isActive() && !KitAccessibility::isHidden(this)) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}
void AppText::setVariant(AppTextVariant v) { m_variant = v; changed(); }
void AppText::setColor(std::optional<QColor> c)
{
    // A parent that sets its label's colour as it paints (a button) would otherwise be painted again without end.
    if (m_color == c)
        return;
    m_color = c;
    update();
}
void AppText::setFontWeight(std::optional<int> w) { m_weight = w; changed(); }
void AppText::setFontSize(std::optional<double> s) { m_size = s; changed(); }
void AppText::setFontFamily(std::optional<QString> f) { m_family = std::move(f); changed(); }
void AppText::setLineHeight(std::optional<double> h) { m_height = h; changed(); }
// Only the horizontal part is kept; alignment moves lines at paint time and needs no new layout.
void AppText::setTextAlign(Qt::Alignment a) { m_align = a & Qt::AlignHorizontal_Mask; update(); }
void AppText::setMaxLines(std::optional<int> n) { m_maxLines = n; changed(); }
void AppText::setOverflow(std::optional<AppTextOverflow> o) { m_overflow = o; changed(); }
void AppText::setHalo(std::optional<AppTextHalo> h) { m_halo = h; changed(); }

void AppText::scaleChanged() { changed(); }

AppTextStyle AppText::resolvedStyle() const
{
    // Each field set on the widget overrides the variant's theme style; unset fields keep the
    // theme's value.
    AppTextStyle s = theme().textStyle(m_variant);
    if (m_color)
        s.color = *m_color;
    if (m_height)
        s.height = *m_height;
    if (m_weight)
        s.fontWeight = *m_weight;
    if (m_family)
        s.fontFamily = *m_family;
    if (m_size)
        s.fontSize = *m_size;
    return s;
}

AppTextOverflow AppText::effectiveOverflow() const
{
    if (m_overflow)
        return *m_overflow;
    // With no overflow set, a line limit implies an ellipsis and no limit implies clipping.
    return m_maxLines ? AppTextOverflow::ellipsis : AppTextOverflow::clip;
}

QFont AppText::resolvedFont() const { return fontFor(resolvedStyle()); }

QFont AppText::fontFor(const AppTextStyle &s) const
{
    // Size and letter spacing are multiplied by the widget's scale, so a scale change makes a new
    // font and thus a new cache key.
    const double k = scale();
    return AppFonts::font(s.fontFamily, s.fontSize * k, s.fontWeight, s.letterSpacing * k);
}

std::shared_ptr<QTextLayout> AppText::singleLine(const QString &text, double width, const QFont &font)
{
    auto layout = std::make_shared<QTextLayout>(text, font);
    layout->setCacheEnabled(true); // drawn at every paint: kept shaped
    QTextOption opt;
    opt.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(opt);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (line.isValid())
        line.setLineWidth(width);
    layout->endLayout();
    return layout;
}

AppText::Laid AppText::layoutFor(double width) const
{
    const AppTextStyle style = resolvedStyle();
    // Colour is not part of the key, so a colour change reuses the cached layout.
    LaidKey key{width, fontFor(style), style.height, m_text, m_maxLines, effectiveOverflow()};
    for (const auto &entry : m_laid) {
        if (!entry)
            continue;
        if (entry->first == key)
            return entry->second;
        // Text that fitted one line fits, laid out alike, in any wider line: layouts probe many widths.
        LaidKey atWidth = entry->first;
        atWidth.width = width;
        const Laid &kept = entry->second;
        // E.g. a single-line layout made at width 1e6 for sizeHint, with natural width 120, serves
        // a request at 150 but not at 100; the reused result is not stored under the new width.
        if (atWidth == key && kept.lines.size() == 1 && !kept.truncated && kept.naturalWidth <= width)
            return kept;
    }
    Laid laid = layOut(key);
    // The new result overwrites the oldest slot, since the slots are filled round-robin.
    m_laid[m_nextLaidSlot] = std::make_pair(std::move(key), laid);
    m_nextLaidSlot = (m_nextLaidSlot + 1) % std::size(m_laid);
    return laid;
}

AppText::Laid AppText::layOut(const LaidKey &key) const
{
    Laid laid;
    const QFont &font = key.font;
    const double width = key.width;
    const QFontMetricsF fm(font);
    const double fontPx = font.pixelSize();
    // A positive line height is a multiplier of the font's pixel size; otherwise the font's own
    // height is used.
    laid.lineHeight = key.lineHeight > 0 ? key.lineHeight * fontPx : fm.height();
    const double natural = fm.ascent() + fm.descent();
    // The line box is shared out in the font's own ascent-to-descent proportion.
    laid.baselineShift = natural > 0 ? fm.ascent() * laid.lineHeight / natural - fm.ascent() : 0;

    const QString text = prepared(key.text);
    auto full = std::make_shared<QTextLayout>(text, font);
    full->setCacheEnabled(true);
    QTextOption opt;
    // Lines break at word boundaries and fall back to breaking inside a word that is too long for
    // the width.
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    full->setTextOption(opt);
    full->beginLayout();
    struct Span { int start, length; };
    std::vector<Span> spans;
    for (;;) {
        QTextLine line = full->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        spans.push_back({line.textStart(), line.textLength()});
    }
    full->endLayout();

    const AppTextOverflow overflow = key.overflow;
    size_t keep = spans.size();
    // Truncation needs a limit, a non-visible overflow and more lines than the limit, with a limit
    // below one counting as one; visible overflow keeps every line.
    if (key.maxLines && overflow != AppTextOverflow::visible && spans.size() > size_t(qMax(1, *key.maxLines))) {
        keep = size_t(qMax(1, *key.maxLines));
        laid.truncated = true;
    }
    for (size_t i = 0; i < keep; ++i) {
        QString piece = text.mid(spans[i].start, spans[i].length);
        if (laid.truncated && i + 1 == keep && overflow == AppTextOverflow::ellipsis) {
            // The rest of the text on one line, cut where "…" still fits.
            QString rest = text.mid(spans[i].start).replace(QChar::LineSeparator, QLatin1Char(' '));
            int lo = 0, hi = rest.size();
            // Binary search for the longest prefix whose trimmed form plus the ellipsis fits the
            // width; lo ends at 0 when not even one character fits, which leaves just the
            // ellipsis.
            while (lo < hi) {
                const int mid = (lo + hi + 1) / 2;
                auto probe = singleLine(rest.left(mid).trimmed() + ellipsis, 1e6, font);
                if (probe->lineAt(0).naturalTextWidth() <= width)
                    lo = mid;
                else
                    hi = mid - 1;
            }
            piece = rest.left(lo).trimmed() + ellipsis;
        }
        Line l;
        l.text = piece;
        // A line that ended at a forced break carries the separator, so it is dropped before
        // measuring and drawing.
        while (l.text.endsWith(QChar::LineSeparator))
            l.text.chop(1);
        // Text that fits one line is drawn from the layout that measured it: shaping is the dear part.
        const bool wholeOnOneLine = spans.size() == 1 && !laid.truncated && l.text == text
                                    && !text.endsWith(QLatin1Char(' '));
        l.layout = wholeOnOneLine ? full : singleLine(l.text, width, font);
        laid.naturalWidth = qMax(laid.naturalWidth, l.layout->lineAt(0).naturalTextWidth());
        laid.lines.push_back(std::move(l));
    }
    return laid;
}

int AppText::haloInset() const { return m_halo && m_halo->width > 0 ? static_cast<int>(std::ceil(pxf(m_halo->width))) : 0; }

QStringList AppText::visibleLines(int width) const
{
    QStringList out;
    // A negative width stands for the widget's current width less the halo inset on both sides.
    for (const Line &l : layoutFor(width < 0 ? this->width() - 2 * haloInset() : width).lines)
        out << l.text;
    return out;
}

bool AppText::isTruncated(int width) const
{
    return layoutFor(width < 0 ? this->width() - 2 * haloInset() : width).truncated;
}

QSize AppText::sizeHint() const
{
    // Laid out at a very wide width, so only forced breaks split lines and the hint is the
    // unwrapped size.
    const Laid laid = layoutFor(1e6);
    const int w = static_cast<int>(std::ceil(laid.naturalWidth)) + 2 * haloInset();
    return QSize(w, static_cast<int>(std::ceil(laid.lineHeight * qMax<size_t>(1, laid.lines.size()))) + 2 * haloInset());
}

QSize AppText::minimumSizeHint() const
{
    // Width can shrink to zero since the text wraps; the height keeps one line.
    return QSize(0, static_cast<int>(std::ceil(layoutFor(1e6).lineHeight)) + 2 * haloInset());
}

int AppText::heightForWidth(int width) const
{
    // The width is at least 1 after removing the insets, so a very narrow request still lays out.
    const Laid laid = layoutFor(qMax(1, width - 2 * haloInset()));
    return static_cast<int>(std::ceil(laid.lineHeight * qMax<size_t>(1, laid.lines.size()))) + 2 * haloInset();
}

void AppText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const AppTextStyle style = resolvedStyle();
    // A halo keeps its rim inside the widget: the text is laid out that much in from every side.
    const int inset = haloInset();
    const int textWidth = width() - 2 * inset;
    const Laid laid = layoutFor(textWidth);
    std::vector<QPointF> origins;
    double y = inset;
    for (const Line &l : laid.lines) {
        const double lineWidth = l.layout->lineAt(0).naturalTextWidth();
        double x = inset;
        if (m_align & Qt::AlignHCenter)
            x += (textWidth - lineWidth) / 2;
        else if (m_align & Qt::AlignRight)
            x += textWidth - lineWidth;
        // Each line's origin is its top plus the baseline shift, and lines are stacked one line
        // height apart.
        origins.emplace_back(x, y + laid.baselineShift);
        y += laid.lineHeight;
    }
    if (m_halo && m_halo->width > 0)
        p.drawImage(0, 0, rimFor(laid, origins));
    p.setPen(style.color);
    for (size_t i = 0; i < laid.lines.size(); ++i)
        laid.lines[i].layout->draw(&p, origins[i]);
}

const QImage &AppText::rimFor(const Laid &laid, const std::vector<QPointF> &origins)
{
    const qreal dpr = devicePixelRatioF();
    const bool sameLayouts = std::equal(m_rim.layouts.begin(), m_rim.layouts.end(), laid.lines.begin(),
                                        laid.lines.end(), [](const auto &kept, const Line &l) { return kept == l.layout; });
    // The cached image is reused when the same layout objects sit at the same origins with the
    // same halo, pixel ratio and size. layoutFor returns kept layouts, so a plain repaint takes
    // this path.
    if (!m_rim.image.isNull() && sameLayouts && m_rim.origins == origins && m_rim.halo == *m_halo && m_rim.dpr == dpr
        && m_rim.size == size())
        return m_rim.image;
    std::vector<std::shared_ptr<QTextLayout>> layouts;
    for (const Line &l : laid.lines)
        layouts.push_back(l.layout);
    // The glyphs' own outlines, stroked twice the rim's width: half of the stroke lies outside each glyph. One
    // fill of one colour onto clear pixels keeps exactly what blending that fill onto the page gives.
    QPainterPath glyphs;
    for (size_t i = 0; i < laid.lines.size(); ++i)
        for (const QGlyphRun &run : laid.lines[i].layout->glyphRuns()) {
            const QRawFont font = run.rawFont();
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype g = 0; g < indexes.size() && g < positions.size(); ++g)
                glyphs.addPath(font.pathForGlyph(indexes[g]).translated(origins[i] + positions[g]));
        }
    QImage image(size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.strokePath(glyphs, QPen(m_halo->color, 2 * pxf(m_halo->width), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    m_rim = Rim{std::move(layouts), origins, *m_halo, dpr, size(), std::move(image)};
    return m_rim.image;
}
