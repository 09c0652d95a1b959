/*
 * Draws one answer option as a custom-painted card wrapped in a hover nudge. QuizOptionCard paints
 * its rounded panel, shadow, letter badge and check icon itself, and only the text is a child
 * widget. Two animated values, m_badgeT and m_cardT, run from 0 to 1 as the option becomes
 * selected and blend every colour between the unselected and selected looks, while m_hoverT from
 * the nudge drives the unselected shadow. QuizOptionTile places the card inside a HoverNudge,
 * forwards selection, tablet changes and activation to it, and takes its size from the nudge.
 * Layout relies on heightForWidth, because the text wraps into whatever width is left between the
 * badge and the optional check.
 */
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_option_tile.h"

#include "app/core/theme/app_curves.h"
#include "app/core/theme/app_motion.h"
#include "app/features/games/vantrel_quiz/presentation/theme/quiz_palette.h"
#include "app/shared/widgets/buttons/hover_nudge.h"
#include "app/shared/widgets/painting/box_shadow.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <array>

namespace {

// Blends linearly in each channel, alpha included, so t = 0 gives a and t = 1 gives b; a red of
// 0.2 blended toward 1.0 at t = 0.5 gives 0.6.
QColor quizOptionTileMix(QColor a, QColor b, double t)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

constexpr double quizOptionTileRadius = 16;
constexpr double quizOptionTileGap = 16;

} // namespace

// A card created as selected starts with both blend values at 1, so nothing animates on
// construction.
QuizOptionCard::QuizOptionCard(int position, const QString &text, bool selected, bool tablet, QWidget *parent)
    : PressableWidget(parent), m_position(position), m_tablet(tablet), m_badgeT(selected ? 1 : 0),
      m_cardT(selected ? 1 : 0), m_text(new AppText(text, AppTextVariant::bodyLarge, this)),
      m_badgeAnim(new QVariantAnimation(this)), m_cardAnim(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("quizOptionCard"));
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The text ignores the mouse, so presses over it reach the card.
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_text->setLineHeight(1.3);
    for (QVariantAnimation *a : {m_badgeAnim, m_cardAnim})
        a->setEasingCurve(AppCurves::easeOut());
    connect(m_badgeAnim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_badgeT = v.toDouble();
        update();
    });
    connect(m_cardAnim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_cardT = v.toDouble();
        update();
    });
    // The base setter is called directly, so the initial state does not start the animations.
    PressableWidget::setSelected(selected);
    applyText();
}

void QuizOptionCard::setSelectedLook(bool selected)
{
    // An unchanged value returns early, so a repeated call does not restart the animations.
    if (selected == isSelected())
        return;
    PressableWidget::setSelected(selected);
    const double target = selected ? 1 : 0;
    // Both animations restart from their current blend values toward the same target, with the
    // badge taking 200 ms and the card 220 ms.
    for (auto [anim, from, ms] : std::array{std::tuple{m_badgeAnim, m_badgeT, badgeChangeMs},
                                            std::tuple{m_cardAnim, m_cardT, cardChangeMs}}) {
        anim->stop();
        anim->setStartValue(from);
        anim->setEndValue(target);
        anim->setDuration(AppMotion::effective(ms));
        anim->start();
    }
    // Weight and colour switch at once rather than animating. The text is placed again because
    // room for the check is reserved only while the card is selected.
    applyText();
    placeText();
    update();
}

void QuizOptionCard::setTablet(bool tablet)
{
    if (tablet == m_tablet)
        return;
    m_tablet = tablet;
    applyText();
    updateGeometry();
    placeText();
}

// The hover value comes from the nudge and is used only when m_cardT is 0.
void QuizOptionCard::setHover(double t)
{
    m_hoverT = t;
    update();
}

QColor QuizOptionCard::badgeFill() const
{
    const QColor accent = QuizOptionTile::accent(m_position);
    // The badge fill moves from a 10% tint of the position's accent to the selection colour.
    return quizOptionTileMix(AppColors::withOpacity(accent, 0.10), QuizPalette::selection(), m_badgeT);
}

QColor QuizOptionCard::letterColor() const
{
    return quizOptionTileMix(QuizOptionTile::accent(m_position), AppColors::white(), m_badgeT);
}

void QuizOptionCard::applyText()
{
    m_text->setFontSize(m_tablet ? 20 : 15);
    m_text->setFontWeight(isSelected() ? 700 : 500);
    m_text->setColor(isSelected() ? QuizPalette::selectionText() : QuizPalette::nearBlack());
}

double QuizOptionCard::padding() const { return pxf(m_tablet ? 18 : 12); }
double QuizOptionCard::badgeSize() const { return pxf(m_tablet ? 48 : 34); }
double QuizOptionCard::checkSize() const { return pxf(m_tablet ? 28 : 22); }

// The text runs from padding + badge + gap on the left to padding (plus check + gap while
// selected) on the right. On phone at scale 1, left is 12 + 34 + 16 = 62 and right is 12, or 50
// when selected, so a 360 width leaves 286, or 248 when selected. Only the x position and width of
// the result are used.
QRectF QuizOptionCard::textRect(double width) const
{
    const double left = padding() + badgeSize() + pxf(quizOptionTileGap);
    const double right = padding() + (isSelected() ? checkSize() + pxf(quizOptionTileGap) : 0);
    return QRectF(left, padding(), std::max(0.0, width - left - right), 0);
}

int QuizOptionCard::heightForWidth(int width) const
{
    const QRectF r = textRect(width);
    const double textH = m_text->heightForWidth(static_cast<int>(r.width()));
    // The height is the taller of the badge and the wrapped text, plus padding on both sides and 8
    // for the shadow. For example, on phone a text height of 40 gives 40 + 24 + 8 = 72.
    return qRound(std::max(badgeSize(), textH) + 2 * padding() + pxf(8)); // room for the shadow below
}

QSize QuizOptionCard::sizeHint() const
{
    // The preferred width is 520 on tablet and 360 on phone, before scaling, and the height
    // follows from it.
    const int w = px(m_tablet ? 520 : 360);
    return QSize(w, heightForWidth(w));
}

QSize QuizOptionCard::minimumSizeHint() const
{
    const int w = px(160);
    return QSize(w, heightForWidth(w));
}

void QuizOptionCard::placeText()
{
    QRectF r = textRect(width());
    const int h = m_text->heightForWidth(static_cast<int>(r.width()));
    // The text is centred vertically within the card's full height.
    m_text->setGeometry(qRound(r.x()), (height() - h) / 2, static_cast<int>(r.width()), h);
}

void QuizOptionCard::placeChildren()
{
    placeText();
}

void QuizOptionCard::scaleChanged()
{
    PressableWidget::scaleChanged();
    updateGeometry();
    placeText();
}

void QuizOptionCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The border grows from 1 unselected to 2 selected.
    const double border = 1 + m_cardT;
    // The panel is inset by half the border plus 2 on each side, and by 6 at the bottom. These 2 +
    // 6 make up the 8 extra height reserved in heightForWidth, leaving room for the shadow below.
    const QRectF r = QRectF(rect()).adjusted(border / 2 + pxf(2), border / 2 + pxf(2), -border / 2 - pxf(2),
                                             -border / 2 - pxf(6));
    QPainterPath shape;
    shape.addRoundedRect(r, pxf(quizOptionTileRadius), pxf(quizOptionTileRadius));
    // A card that is even partly selected gets a selection-coloured shadow whose strength scales
    // with m_cardT. Only a fully unselected card uses the hover shadow.
    if (m_cardT > 0)
        BoxShadow{AppColors::withOpacity(QuizPalette::selection(), 0.18 * m_cardT), QPointF(0, pxf(4)), pxf(12)}
            .paint(p, shape);
    else
        HoverNudge::shadow(this, m_hoverT).paint(p, shape);
    p.setPen(QPen(quizOptionTileMix(QuizPalette::black(0.08), QuizPalette::selection(), m_cardT), border));
    // The fill blends from the plain card colour to the card colour tinted 8% toward the selection
    // colour.
    p.setBrush(quizOptionTileMix(QuizPalette::card(),
                                 quizOptionTileMix(QuizPalette::card(), QuizPalette::selection(), 0.08), m_cardT));
    p.drawPath(shape);

    const double b = badgeSize();
    // The badge is raised 2 from centre to match the panel's larger bottom inset.
    const QRectF badge(padding(), (height() - b) / 2 - pxf(2), b, b);
    p.setPen(Qt::NoPen);
    p.setBrush(badgeFill());
    p.drawRoundedRect(badge, pxf(10), pxf(10));
    QFont f(QStringLiteral("lexend"));
    // The pixel size is kept at 1 or more, so a tiny scale cannot give a zero font size.
    f.setPixelSize(std::max(1, px(m_tablet ? 22 : 16)));
    f.setWeight(QFont::Bold);
    p.setFont(f);
    p.setPen(letterColor());
    p.drawText(badge, Qt::AlignCenter, QuizOptionTile::letter(m_position));

    // The check follows the selected flag directly and is not animated.
    if (isSelected()) {
        const double c = checkSize();
        AppIcon::paint(p, QRectF(width() - padding() - c, (height() - c) / 2 - pxf(2), c, c),
                       QStringLiteral("check_circle"), c, QuizPalette::selection());
    }
    // The focus ring is drawn last, on top of the panel shape.
    paintFocusRing(p, shape);
}

QuizOptionTile::QuizOptionTile(int position, const QString &text, bool selected, bool tablet,
                               std::function<void()> onTap, QWidget *parent)
    : ScaledWidget(parent), m_textValue(text), m_selected(selected),
      m_card(new QuizOptionCard(position, text, selected, tablet))
{
    setObjectName(QStringLiteral("quizOptionTile"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_card->setOnTap(std::move(onTap));
    // The nudge reports its hover progress, and the card turns it into the shadow it paints while
    // unselected.
    m_nudge = new HoverNudge([](HoverNudge *, double t, QWidget *child) {
        if (auto *card = qobject_cast<QuizOptionCard *>(child))
            card->setHover(t);
    }, m_card, true, this);
    // Keyboard focus is passed on to the card, which draws the focus ring.
    setFocusProxy(m_card);
}

QString QuizOptionTile::letter(int position)
{
    // Positions 0 to 25 become "A" to "Z". Anything outside that range becomes a 1-based number,
    // so 26 gives "27" and -1 gives "0".
    if (position >= 0 && position < 26)
        return QString(QChar(u'A' + position));
    return QString::number(position + 1);
}

QColor QuizOptionTile::accent(int position)
{
    static const std::array<QColor, 4> accents{QuizPalette::red(), QuizPalette::blue(), QuizPalette::amber(),
                                               QuizPalette::teal()};
    // The double modulo keeps negative positions in range: -1 gives ((-1 % 4) + 4) % 4 = 3, which
    // is teal, and 5 gives 1, which is blue.
    return accents[static_cast<size_t>(((position % 4) + 4) % 4)];
}

// The tile keeps its own flag, and the card animates its look toward the same value.
void QuizOptionTile::setSelected(bool selected)
{
    m_selected = selected;
    m_card->setSelectedLook(selected);
}

void QuizOptionTile::setTablet(bool tablet)
{
    m_card->setTablet(tablet);
    updateGeometry();
}

void QuizOptionTile::activate() { m_card->activate(); }

QSize QuizOptionTile::sizeHint() const { return m_nudge->sizeHint(); }
// The minimum width adds the nudge's largest shift to the card's, so the card still fits when it
// is pushed right.
QSize QuizOptionTile::minimumSizeHint() const
{
    const QSize c = m_card->minimumSizeHint();
    return QSize(c.width() + px(HoverNudge::maxShift), c.height());
}
int QuizOptionTile::heightForWidth(int width) const { return m_nudge->heightForWidth(width); }

void QuizOptionTile::placeChildren()
{
    // The nudge, with the card inside it, always fills the whole tile.
    m_nudge->setGeometry(rect());
}
