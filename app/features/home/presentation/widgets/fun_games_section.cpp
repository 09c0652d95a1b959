/*
 * Builds the home's games section: a title with a PLAY pill, then a grid of the cards from
 * cardInfos, each calling the Open callback with its own route. Every card's tiltChanged repaints
 * a mouse-transparent overlay, which is kept raised above all the children and draws each lifted
 * card with its tilt transform; the cards skip their own painting while lifted. A
 * QVariantAnimation runs the pill's light band six times, alternating direction, and then clears
 * it. heightForWidth and placeChildren use the same column, gap and aspect rules, so the promised
 * height matches the laid-out grid.
 */
#include "app/features/home/presentation/widgets/fun_games_section.h"

#include "app/core/theme/app_colors.h"
#include "app/core/config/asset_images.h"
#include "app/core/theme/app_fonts.h"
#include "app/core/theme/app_theme.h"
#include "app/features/home/domain/services/card_tilt.h"
#include "app/features/home/presentation/widgets/home_palette.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>

// Paints the lifted cards over everything else of the section; takes no input.
class FunGamesSection::Overlay : public QWidget {
public:
    Overlay(FunGamesSection *section) : QWidget(section), m_section(section)
    {
        // Mouse events pass through the overlay, so hover and taps still reach the cards beneath
        // it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        for (GameCard *card : m_section->cards()) {
            // A card that is at rest or hidden is left to paint itself; only cards with tilt above
            // zero are drawn here.
            if (!card->isLifted() || !card->isVisible())
                continue;
            p.save();
            p.translate(card->geometry().topLeft());
            // paintCard works in the card's own coordinates. The painter is first moved to the
            // card's position in the section, and the tilt is then composed on top (combine =
            // true), so the tilted picture lands exactly over the card.
            p.setTransform(CardTilt::transform(card->tilt(), card->scale()), true);
            card->paintCard(p);
            p.restore();
        }
    }

private:
    FunGamesSection *m_section;
};

// "PLAY" with a gamepad icon in a small blue pill; the sweep's value moves a light band across it.
class FunGamesSection::PlayPill : public ScaledWidget {
public:
    using ScaledWidget::ScaledWidget;
    // Written by the section's sweep animation and read on each repaint.
    double sweep = -1; // band position 0..1; negative: no band
    QSize sizeHint() const override { return QSize(px(78), px(28)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(rect());
        QPainterPath pill;
        pill.addRoundedRect(r, r.height() / 2, r.height() / 2);
        p.fillPath(pill, HomePalette::playBlue());
        const QRectF iconBox(pxf(8), 0, pxf(18), r.height());
        AppIcon::paint(p, iconBox, QStringLiteral("sports_esports"), pxf(16), Qt::white);
        p.setPen(Qt::white);
        p.setFont(AppFonts::font(theme().fontFamily, pxf(12), 800));
        p.drawText(r.adjusted(pxf(28), 0, -pxf(8), 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("PLAY"));
        if (sweep >= 0) {
            // The band centre runs from -0.5 × width at sweep 0 to 1.5 × width at sweep 1. With a
            // half-width of 0.3 × width, the band therefore starts and ends wholly outside the
            // pill.
            const double x = -r.width() * 0.5 + sweep * r.width() * 2;
            QLinearGradient band(QPointF(x - r.width() * 0.3, 0), QPointF(x + r.width() * 0.3, 0));
            band.setColorAt(0, AppColors::whiteAlpha(0));
            band.setColorAt(0.5, AppColors::whiteAlpha(115)); // white at 45 %
            band.setColorAt(1, AppColors::whiteAlpha(0));
            // Filling through the pill path clips the band to the rounded shape.
            p.fillPath(pill, band);
        }
    }
};

QList<GameCardInfo> FunGamesSection::cardInfos()
{
    // The shared-element tag is built from the title, so it must stay unique as long as the titles
    // are.
    auto card = [](const char *title, const char *tag, const QString &art, QColor face, QColor edge, const char *route) {
        const QString t = QString::fromUtf8(title);
        return GameCardInfo{t, QString::fromUtf8(tag), art, face, edge, QString::fromUtf8(route), QStringLiteral("game_card_") + t};
    };
    return {
        card("RADUZA DIRED", "MULTIPLAYER", AssetImages::arith, HomePalette::lavender(), HomePalette::lavenderEdge(), "/game/raduza-dired"),
        card("ZUNO", "LOGIC PUZZLE", AssetImages::puzzle, HomePalette::pink(), HomePalette::pinkEdge(), "/game/zuno"),
        card("VANTREL QUIZ", "TRIVIA BATTLE", AssetImages::quiz, HomePalette::lightGreen(), HomePalette::lightGreenEdge(), "/game/vantrel-quiz"),
        card("MATHS CHALLENGE", "SPEED RACE", AssetImages::maths, HomePalette::lightBlue(), HomePalette::lightBlueEdge(), "/game/maths-challenge"),
    };
}

FunGamesSection::FunGamesSection(Open open, QWidget *parent) : ScaledWidget(parent)
{
    auto *title = new AppText(QStringLiteral("Fun & Games"), AppTextVariant::headlineSmall, this);
    title->setFontWeight(800);
    m_title = title;
    m_pill = new PlayPill(this);
    for (const GameCardInfo &info : cardInfos()) {
        const QString route = info.route;
        // The route is copied into each lambda, so every card opens its own game and not the last
        // one in the loop.
        auto *card = new GameCard(info, [open, route] { open(route); }, this);
        m_cards << card;
    }
    m_overlay = new Overlay(this);
    for (GameCard *card : m_cards)
        connect(card, &GameCard::tiltChanged, m_overlay, qOverload<>(&QWidget::update));

    m_sweep = new QVariantAnimation(this);
    m_sweep->setStartValue(0.0);
    m_sweep->setEndValue(1.0);
    m_sweep->setDuration(1500);
    // Six runs of 1500 ms each give about 9 s of sweeping before finished fires.
    m_sweep->setLoopCount(6);
    connect(m_sweep, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        // Every other run goes back the way it came.
        const double t = v.toDouble();
        // Even loops run forward and odd loops run backward: in loop 1 at t = 0.25 the band sits
        // at 0.75.
        m_pill->sweep = m_sweep->currentLoop() % 2 == 0 ? t : 1 - t;
        m_pill->update();
    });
    connect(m_sweep, &QVariantAnimation::finished, this, [this] {
        // A negative sweep tells the pill to stop drawing the band once the animation has ended.
        m_pill->sweep = -1;
        m_pill->update();
    });
    m_sweep->start();
}

int FunGamesSection::columns() const { return ResponsiveLayout::isDesktop(this) ? 4 : 2; }

double FunGamesSection::aspect() const
{
    if (ResponsiveLayout::isDesktop(this))
        return 1.25;
    return ResponsiveLayout::isTablet(this) ? 1.1 : 1.15;
}

double FunGamesSection::cardGap() const { return ResponsiveLayout::isDesktop(this) ? 24 : 16; }

// The title gets its natural width, capped so that it, the 12 px gap and the pill all fit in the
// given width.
int FunGamesSection::titleWidth(int width) const { return std::min(m_title->sizeHint().width(), width - m_pill->sizeHint().width() - px(12)); }

// At the width asked about, as placeChildren lays the title out (not at the width the section has now: before it is
// first placed that is a new widget's default, where the title wraps).
int FunGamesSection::titleHeight(int width) const { return std::max(m_title->heightForWidth(titleWidth(width)), px(28)) + px(16); }

int FunGamesSection::heightForWidth(int width) const
{
    const int cols = columns();
    const double cardW = (width - px(cardGap()) * (cols - 1)) / double(cols);
    // Four cards give one row at four columns and two rows at two columns.
    const int rows = 4 / cols;
    const int cardH = int(std::ceil(cardW / aspect()));
    // With px leaving values as they are, a non-desktop width of 600 gives cols 2, gap 16 and
    // cardW 292. On a phone (aspect 1.15), cardH is ceil(253.9) = 254. The total is then
    // titleHeight + 2 × 254 + 16 + 24.
    return titleHeight(width) + rows * cardH + (rows - 1) * px(cardGap()) + px(24);
}

QSize FunGamesSection::sizeHint() const { return QSize(px(600), heightForWidth(px(600))); }

void FunGamesSection::placeChildren()
{
    const QSize pill = m_pill->sizeHint();
    const int titleW = titleWidth(width());
    const int titleH = std::max(m_title->heightForWidth(titleW), px(28));
    m_title->setGeometry(0, 0, titleW, titleH);
    // The pill is centred vertically against the title's height, just right of it.
    m_pill->setGeometry(titleW + px(12), (titleH - pill.height()) / 2, pill.width(), pill.height());
    const int cols = columns();
    const int gap = px(cardGap());
    const double cardW = (width() - gap * (cols - 1)) / double(cols);
    const int cardH = int(std::ceil(cardW / aspect()));
    const int top = titleHeight(width());
    for (int i = 0; i < m_cards.size(); ++i) {
        const int row = i / cols;
        const int col = i % cols;
        // Column x positions and widths are rounded separately from fractional values, so a
        // fractional card width does not add up across the row.
        m_cards[i]->setGeometry(int(std::round(col * (cardW + gap))), top + row * (cardH + gap), int(std::round(cardW)), cardH);
    }
    m_overlay->setGeometry(rect());
    // Raised after the cards are placed, so the overlay stays on top and lifted cards cover their
    // neighbours.
    m_overlay->raise();
}
