/*
 * Draws one school row of the search list. A circle shows the upper-cased initials, and the logo
 * is painted over them when it loads. Beside it sit the name, on up to two lines, and an optional
 * subtitle. Sizes are design units passed through px/pxf. heightForWidth and placeChildren use the
 * same text-column arithmetic, so the layout's height and the children's placement agree. The logo
 * request is tied to the tile as context and repaints on arrival.
 */
#include "app/features/school_auth/presentation/widgets/school_result_tile.h"

#include "app/core/theme/app_fonts.h"
#include "app/core/theme/app_theme.h"
#include "app/features/school_auth/presentation/widgets/school_logo_loader.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

namespace {
// Design units, converted by px()/pxf() wherever they are used.
constexpr double avatarSize = 40;
constexpr double padH = 16, padV = 10, gap = 16;
} // namespace

QString SchoolResultTile::initialsOf(const QString &name)
{
    // Built once and shared; any run of whitespace separates words.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = name.split(blanks, Qt::SkipEmptyParts);
    QString initials;
    // "  st   mary high" gives "SM"; one word gives one letter; an empty or blank name gives an
    // empty string.
    for (qsizetype i = 0; i < words.size() && i < 2; ++i)
        initials += words[i].left(1).toUpper();
    return initials;
}

std::optional<QString> SchoolResultTile::subtitleFor(const InstitutionInfo &school, bool showCode)
{
    // A non-empty region wins even when codes are shown; an empty region falls back to the code.
    if (school.region && !school.region->isEmpty())
        return *school.region;
    if (showCode && !school.code.isEmpty())
        return school.code;
    return std::nullopt;
}

SchoolResultTile::SchoolResultTile(const InstitutionInfo &school, bool showCode, bool highlighted,
                                   std::function<void()> onTap, SchoolLogoLoader *logos, QWidget *parent)
    : PressableWidget(parent), m_school(school), m_showCode(showCode), m_highlighted(highlighted),
      m_title(new AppText(school.name, AppTextVariant::titleMedium, this))
{
    m_title->setMaxLines(2);
    m_title->setOverflow(AppTextOverflow::ellipsis);
    if (const auto sub = subtitleFor(school, showCode)) {
        m_subtitle = new AppText(*sub, AppTextVariant::bodySmall, this);
        m_subtitle->setColor(theme().colorScheme.onSurfaceVariant);
    }
    // The labels let presses through, so a tap anywhere on the row reaches the pressable tile.
    for (AppText *t : {m_title, m_subtitle})
        if (t)
            t->setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus); // the search field keeps the keyboard; the arrows move the highlight
    setAccessibleName(school.name);
    setSelected(highlighted);
    setOnTap(std::move(onTap));
    if (logos && school.logoUrl && !school.logoUrl->isEmpty()) {
        // Requested in device pixels: 40 units at a pixel ratio of 2 and scale 1 asks for 80; qMax
        // keeps the side at least 1.
        const int side = qRound(avatarSize * devicePixelRatioF() * scale());
        // The tile is the context, so a logo that arrives after the tile is gone is dropped.
        logos->load(QUrl(*school.logoUrl), qMax(1, side), this, [this](const QImage &image) {
            m_logo = image;
            update();
        });
    }
}

void SchoolResultTile::setHighlighted(bool highlighted)
{
    // An unchanged highlight causes no repaint.
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    setSelected(highlighted);
    update();
}

QRectF SchoolResultTile::avatarRect() const
{
    // Left inset by the padding and centred vertically, whatever the row height.
    return QRectF(pxf(padH), (height() - pxf(avatarSize)) / 2.0, pxf(avatarSize), pxf(avatarSize));
}

int SchoolResultTile::heightForWidth(int width) const
{
    // At width 400 and scale 1: 400 - (32 + 40 + 16) = 312 for the text; never below 1.
    const int textWidth = qMax(1, width - px(padH * 2 + avatarSize + gap));
    // A subtitle adds its own height plus a 2-unit gap.
    int h = m_title->heightForWidth(textWidth) + (m_subtitle ? m_subtitle->heightForWidth(textWidth) + px(2) : 0);
    // The row is at least as tall as the circle, plus 10 units above and below.
    return qMax(h, px(avatarSize)) + px(padV * 2);
}

QSize SchoolResultTile::sizeHint() const { return QSize(px(400), heightForWidth(px(400))); }

void SchoolResultTile::placeChildren()
{
    const int x = px(padH + avatarSize + gap);
    const int w = qMax(1, width() - x - px(padH));
    const int th = m_title->heightForWidth(w);
    const int sh = m_subtitle ? m_subtitle->heightForWidth(w) + px(2) : 0;
    // The title and subtitle are centred together as one block.
    const int y = (height() - th - sh) / 2;
    m_title->setGeometry(x, y, w, th);
    if (m_subtitle)
        m_subtitle->setGeometry(x, y + th + px(2), w, sh - px(2));
}

void SchoolResultTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppColorScheme &scheme = theme().colorScheme;
    // The highlight wins over hover, so the keyboard choice stays visible under the pointer.
    if (m_highlighted) {
        QColor fill = scheme.primary;
        fill.setAlphaF(0.12);
        p.fillRect(rect(), fill);
    } else if (isHovered()) {
        QColor fill = scheme.onSurface;
        fill.setAlphaF(0.04);
        p.fillRect(rect(), fill);
    }
    const QRectF circle = avatarRect();
    p.setPen(Qt::NoPen);
    p.setBrush(scheme.primaryContainer);
    p.drawEllipse(circle);
    p.setFont(AppFonts::font(QStringLiteral("lexend"), pxf(15), 700));
    p.setPen(scheme.onPrimaryContainer);
    // Initials are always drawn; a logo, when present, covers them inside the same circle.
    p.drawText(circle, Qt::AlignCenter, initialsOf(m_school.name));
    if (!m_logo.isNull()) {
        QPainterPath clip;
        clip.addEllipse(circle);
        // The clip makes the square logo fill the circle without spilling into the corners.
        p.setClipPath(clip);
        p.drawImage(circle, m_logo);
    }
}
