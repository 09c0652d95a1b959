/*
 * Shows the end-of-run card when a solo challenge is cleared: a dimmed backdrop, a card whose
 * trophy, title, blurb, score box and two buttons appear on one timeline, and confetti over
 * everything. One QVariantAnimation runs from 0 to kEntranceMs over kEntranceMs ms, so its value
 * is the elapsed time in ms. applyEntrance turns that time into each piece's grow, shimmer and
 * opacity. Separately, a timer steps the confetti field every 16 ms and repaints the canvas; new
 * pieces are emitted until kConfettiMs has passed, and the timer stops once the last piece is
 * gone.
 */
#include "app/features/games/raduza_dired/presentation/widgets/trophy_completion_overlay.h"

#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_theme.h"
#include "app/features/games/raduza_dired/presentation/game/number_ninja_game.h"
#include "app/features/games/raduza_dired/presentation/widgets/end_overlay_parts.h"
#include "app/features/games/raduza_dired/presentation/widgets/ninja_palette.h"
#include "app/platform/timer_factory.h"
#include "app/shared/widgets/accessibility/live_region.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/painting/painted_widget.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QRandomGenerator>
#include <QVariantAnimation>

#include <chrono>

namespace {

using namespace std::chrono_literals;
constexpr auto confettiFrameInterval = 16ms;
constexpr double kFadeMs = 400;

// Gives the fraction of a window that has passed, clamped to 0..1: ms 600 with start 500 and
// length 500 gives 0.2.
double progressFrom(double ms, double start, double length) { return std::clamp((ms - start) / length, 0.0, 1.0); }

} // namespace

// The trophy in its amber circle; grows in, then a light sweeps over it.
class TrophyBadge : public ScaledWidget {
public:
    double grow = 0.3;
    double shimmer = -1; // sweep position 0..1, none below 0

    QSize sizeHint() const override { return QSize(px(110), px(110)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(width() / 2.0, height() / 2.0);
        p.scale(grow, grow);
        // Set two design units in from the edge, leaving room for the outer half of the 3-unit
        // border.
        const double r = std::min(width(), height()) / 2.0 - pxf(2);
        QColor tint = ninja_palette::amber();
        tint.setAlphaF(0.2f);
        p.setPen(QPen(ninja_palette::amber(), pxf(3)));
        p.setBrush(tint);
        p.drawEllipse(QPointF(0, 0), r, r);
        QFont font = p.font();
        font.setPixelSize(px(56));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(-r, -r, 2 * r, 2 * r), Qt::AlignCenter, QStringLiteral("\U0001F3C6"));
        if (shimmer >= 0 && shimmer <= 1) {
            // A band 0.8 r wide whose centre moves from the left edge (shimmer 0) to the right
            // edge (shimmer 1). The gradient pads transparent past its ends, and the brush is
            // drawn as the circle, so the light stays inside it.
            QLinearGradient g(QPointF(-r + 2 * r * shimmer - r * 0.4, 0), QPointF(-r + 2 * r * shimmer + r * 0.4, 0));
            g.setColorAt(0, AppColors::whiteAlpha(0));
            g.setColorAt(0.5, AppColors::whiteAlpha(90));
            g.setColorAt(1, AppColors::whiteAlpha(0));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawEllipse(QPointF(0, 0), r, r);
        }
    }
};

// "FINAL SCORE" over the score, in a box that grows in.
class ScoreBox : public ScaledWidget {
public:
    int score = 0;
    double grow = 0;

    QSize sizeHint() const override { return QSize(px(220), px(110)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Paints nothing until the entrance reaches 500 ms, when grow first rises above 0.
        if (grow <= 0)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(width() / 2.0, height() / 2.0);
        p.scale(grow, grow);
        // A box 220 by 104 design units, centred in the widget and scaled about its centre by
        // grow; OutBack briefly takes grow above 1 before it settles.
        const QRectF box(-pxf(110), -pxf(52), pxf(220), pxf(104));
        p.setPen(QPen(AppColors::whiteAlpha(40), pxf(1.5)));
        p.setBrush(AppColors::whiteAlpha(18));
        p.drawRoundedRect(box, pxf(20), pxf(20));
        // Uses the theme's font family when one is set, and otherwise the painter's current font.
        QFont font = theme().fontFamily.isEmpty() ? p.font() : QFont(theme().fontFamily);
        font.setPixelSize(px(14));
        font.setWeight(QFont::Bold);
        p.setFont(font);
        p.setPen(ninja_palette::cardText());
        p.drawText(QRectF(box.left(), box.top() + pxf(12), box.width(), pxf(20)), Qt::AlignCenter,
                   QStringLiteral("FINAL SCORE"));
        font.setPixelSize(px(48));
        font.setWeight(QFont::Black);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(box.left(), box.top() + pxf(34), box.width(), pxf(60)), Qt::AlignCenter, QString::number(score));
    }
};

namespace {

// Paints the confetti over everything, letting every click through.
class ConfettiCanvas : public ScaledWidget {
public:
    ConfettiCanvas(const ConfettiField &field, QWidget *parent) : ScaledWidget(parent), m_field(field)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Puts the origin at the top centre and scales to design units, the frame the confetti
        // field keeps its pieces in.
        p.translate(width() / 2.0, 0);
        p.scale(scale(), scale());
        m_field.paint(p);
    }

private:
    const ConfettiField &m_field;
};

} // namespace

TrophyCompletionOverlay::TrophyCompletionOverlay(NumberNinjaGame *game, std::function<void()> onReplay,
                                                 std::function<void()> onLeave, std::shared_ptr<TimerFactory> timers,
                                                 QWidget *parent)
    : ScaledWidget(parent), m_entrance(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("TrophyCompletionOverlay"));
    auto *outer = new DesignBox(QBoxLayout::TopToBottom, this);
    outer->setDesignMargins(24);
    outer->addStretch(1);
    m_card = new PaintedWidget([](QPainter &p, const PaintedWidget &card) {
        // The card: dark face, amber border with a soft glow.
        const QRectF r = QRectF(card.rect()).adjusted(card.pxf(8), card.pxf(8), -card.pxf(8), -card.pxf(8));
        // Four overlapping strokes, widest first (8, 6, 4, 2 units), each at 6% amber. Where all
        // four overlap at the border the glow builds to about 22%, and it fades to 6% at the outer
        // edge.
        for (int i = 4; i >= 1; --i) {
            QColor glow = ninja_palette::amber();
            glow.setAlphaF(0.06f);
            p.setPen(QPen(glow, card.pxf(2.0 * i)));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r, card.pxf(28), card.pxf(28));
        }
        p.setPen(QPen(ninja_palette::amber(), card.pxf(3)));
        p.setBrush(ninja_palette::darkCard());
        p.drawRoundedRect(r, card.pxf(28), card.pxf(28));
    });
    auto *card = new DesignBox(QBoxLayout::TopToBottom, m_card);
    card->setDesignMargins(40, 36, 40, 36);
    card->setDesignSpacing(14);

    m_trophy = new TrophyBadge;
    card->addWidget(m_trophy, 0, Qt::AlignHCenter);
    // Hides a widget behind a zero-opacity effect and records the entrance time, in ms, at which
    // it starts fading in. The widget owns the effect.
    auto fade = [this](QWidget *w, double start) {
        auto *effect = new QGraphicsOpacityEffect(w);
        effect->setOpacity(0);
        w->setGraphicsEffect(effect);
        m_fades.append({effect, start});
        return w;
    };
    card->addWidget(fade(end_overlay::text(QStringLiteral("CHALLENGE CLEARED!"), 30, ninja_palette::amber(), 900), 200));
    auto *blurb = end_overlay::text(QStringLiteral("Outstanding job! You successfully sliced through all arithmetic "
                                                   "expressions for the full 60 seconds!"),
                                    16, ninja_palette::cardText(), 500);
    card->addWidget(fade(blurb, 400));
    m_scoreBox = new ScoreBox;
    // The score is read once, here, so later sessions don't change it; without a game it shows 0.
    m_scoreBox->score = game ? game->publishedSession().score : 0;
    card->addWidget(m_scoreBox, 0, Qt::AlignHCenter);
    m_playAgain = end_overlay::button(QStringLiteral("PLAY AGAIN"), ninja_palette::amber(), ninja_palette::darkCard(),
                                      [onReplay]() { onReplay(); });
    card->addWidget(fade(m_playAgain, 700));
    m_lobby = end_overlay::button(QStringLiteral("BACK TO LOBBY"), ninja_palette::darkButton(), Qt::white,
                                  [onLeave]() { onLeave(); });
    card->addWidget(fade(m_lobby, 800));
    outer->addWidget(m_card, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    LiveRegion::announce(this, QStringLiteral("Challenge cleared! Final score: %1").arg(m_scoreBox->score));

    // Created after the card and raised, so it paints above it; it is outside the layout, and
    // placeChildren sizes it to the whole overlay.
    m_confettiCanvas = new ConfettiCanvas(m_confetti, this);
    m_confettiCanvas->raise();

    m_entrance->setStartValue(0.0);
    m_entrance->setEndValue(static_cast<double>(kEntranceMs));
    m_entrance->setDuration(kEntranceMs);
    connect(m_entrance, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { applyEntrance(v.toDouble()); });
    // Applies time 0 before starting, so nothing shows at full size or opacity before the first
    // tick.
    applyEntrance(0);
    m_entrance->start();

    m_confettiTicker = timers->createTimer();
    connect(m_confettiTicker.get(), &AppTimer::timeout, this, &TrophyCompletionOverlay::confettiFrame);
    // One burst at the top centre fills the field before the first frame.
    m_confetti.burst(QPointF(0, 0), *QRandomGenerator::global());
    m_confettiTicker->start(confettiFrameInterval);
    // After kConfettiMs no new pieces are emitted, but the pieces already in flight keep falling.
    timers->singleShot(std::chrono::milliseconds(kConfettiMs), this, [this]() { m_emitting = false; });
}

TrophyCompletionOverlay::~TrophyCompletionOverlay() = default;

void TrophyCompletionOverlay::applyEntrance(double ms)
{
    static const QEasingCurve elastic(QEasingCurve::OutElastic);
    static const QEasingCurve overshoot(QEasingCurve::OutBack);
    // Grows from 0.3 to 1.0 across the first 800 ms; the elastic curve swings past 1 before
    // settling.
    m_trophy->grow = 0.3 + 0.7 * elastic.valueForProgress(progressFrom(ms, 0, 800));
    // The sweep runs from 800 to 2300 ms (0.5 at 1550 ms) and is -1, meaning no sweep, before and
    // after.
    m_trophy->shimmer = ms >= 800 && ms < 2300 ? progressFrom(ms, 800, 1500) : -1;
    m_trophy->update();
    // Grows between 500 and 1000 ms; at 600 ms its progress is 0.2.
    m_scoreBox->grow = overshoot.valueForProgress(progressFrom(ms, 500, 500));
    m_scoreBox->update();
    // Each fade lasts 400 ms from its start: at 600 ms the title (start 200) is fully shown, the
    // blurb (400) is half shown, and the buttons (700, 800) are still hidden.
    for (const auto &[effect, start] : m_fades)
        effect->setOpacity(progressFrom(ms, start, kFadeMs));
}

void TrophyCompletionOverlay::confettiFrame()
{
    const double designWidth = width() / scale();
    // Field height in design units, matching the canvas's scaled frame.
    const double designHeight = height() / scale();
    // The pieces live relative to the top centre, so a resize keeps them in place.
    m_confetti.step(m_emitting, QPointF(0, 0), designHeight, *QRandomGenerator::global());
    // Stops the timer only once emission has ended and every piece is gone, so the field drains
    // fully.
    if (!m_emitting && m_confetti.pieces().empty())
        m_confettiTicker->stop();
    Q_UNUSED(designWidth);
    m_confettiCanvas->update();
}

void TrophyCompletionOverlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Dims everything the overlay covers.
    p.fillRect(rect(), ninja_palette::dimmed());
}

void TrophyCompletionOverlay::placeChildren()
{
    // At most 600 units wide, and never closer than the 24-unit outer margin on either side: a
    // page 500 units wide gives a card of 452.
    m_card->setFixedWidth(std::min(px(600), width() - px(48)));
    m_confettiCanvas->setGeometry(rect());
}
