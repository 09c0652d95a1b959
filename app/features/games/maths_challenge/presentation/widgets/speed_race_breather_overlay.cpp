/*
 * Draws the between-rounds overlay: a dark translucent fill with a pulsing flag, the verdict and
 * winner lines, a circle with the seconds left, and a caption, all stacked and centred. The
 * overlay owns two animations, a repeating flag pulse and a one-shot number pop. Its two painted
 * children read flagScale, numberScale and seconds back from it on each paint. setBreather
 * refreshes the texts, restarts the pop when the seconds change, and starts the pulse if it is not
 * running; hiding stops both animations.
 */
#include "app/features/games/maths_challenge/presentation/widgets/speed_race_breather_overlay.h"

#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_fonts.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_palette.h"
#include "app/features/games/maths_challenge/presentation/widgets/race_view_texts.h"
#include "app/shared/widgets/typography/app_text.h"
#include "app/shared/widgets/typography/styled_text.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

// The flag, drawn at the overlay's pulse.
class RaceBreatherFlag : public ScaledWidget {
public:
    explicit RaceBreatherFlag(const SpeedRaceBreatherOverlay *overlay, QWidget *parent)
        : ScaledWidget(parent), m_overlay(overlay)
    {
    }
    double size() const { return pick(120, 80); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Scales around the centre so the flag grows in place. The box is 1.3 times the glyph
        // size, which leaves room for the 1.2 peak.
        const QPointF c = QRectF(rect()).center();
        const double s = m_overlay->flagScale();
        p.translate(c);
        p.scale(s, s);
        p.translate(-c);
        QFont f(QStringLiteral("Noto Color Emoji"));
        f.setPixelSize(qMax(1, px(size())));
        p.setFont(f);
        p.drawText(QRectF(rect()), Qt::AlignCenter, QStringLiteral("\U0001F3C1"));
    }

private:
    const SpeedRaceBreatherOverlay *m_overlay;
};

// The seconds left in a translucent white circle, the number popping in.
class RaceBreatherTimer : public ScaledWidget {
public:
    explicit RaceBreatherTimer(const SpeedRaceBreatherOverlay *overlay, QWidget *parent)
        : ScaledWidget(parent), m_overlay(overlay)
    {
    }
    double diameter() const { return pick(110, 80); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The circle is drawn before the transform, so only the number pops, not its backdrop.
        p.setBrush(AppColors::withOpacity(MathsPalette::white(), 0.2));
        p.drawEllipse(QRectF(rect()));
        const QPointF c = QRectF(rect()).center();
        const double s = m_overlay->numberScale();
        p.translate(c);
        p.scale(s, s);
        p.translate(-c);
        p.setFont(AppFonts::font(QStringLiteral("din_rounded"), pxf(pick(56, 40)), 900));
        p.setPen(MathsPalette::white());
        // Negative seconds show as 0.
        p.drawText(QRectF(rect()), Qt::AlignCenter, QString::number(qMax(0, m_overlay->seconds())));
    }

private:
    const SpeedRaceBreatherOverlay *m_overlay;
};

namespace {

AppText *raceBreatherText(double size, int weight, QColor colour, QWidget *parent)
{
    return styledText(
        QString(),
        {.variant = AppTextVariant::titleLarge, .size = size, .weight = weight, .colour = colour, .align = Qt::AlignHCenter},
        parent);
}

} // namespace

SpeedRaceBreatherOverlay::SpeedRaceBreatherOverlay(MotionClock motion, QWidget *parent)
    : ScaledWidget(parent), m_flag(new RaceBreatherFlag(this, this)),
      m_verdict(raceBreatherText(32, 900, MathsPalette::white(), this)),
      m_winner(raceBreatherText(18, 600, AppColors::withOpacity(MathsPalette::white(), 0.85), this)),
      m_timer(new RaceBreatherTimer(this, this)),
      m_caption(raceBreatherText(16, 400, AppColors::withOpacity(MathsPalette::white(), 0.7), this))
{
    setObjectName(QStringLiteral("SpeedRaceBreatherOverlay"));
    m_verdict->setObjectName(QStringLiteral("raceBreatherVerdict"));
    m_winner->setObjectName(QStringLiteral("raceBreatherWinner"));
    m_caption->setText(QStringLiteral("Get ready for the next round!"));
    // One repeat is a full up-and-down cycle, two legs long.
    m_flagPulse = new ClockAnimation(motion, 2 * flagPulseLeg, m_flag);
    m_flagPulse->setRepeating(true);
    m_numberPop = new ClockAnimation(std::move(motion), numberPop, m_timer);
}

double SpeedRaceBreatherOverlay::flagScaleAt(qint64 ms)
{
    const double leg = double(flagPulseLeg.count());
    // Time wraps every two legs, and negative time counts as 0. Half a leg in gives 1.1, and one
    // and a half legs gives 1.1 again on the way down.
    const double t = std::fmod(std::max(0.0, double(ms)), 2 * leg);
    return t <= leg ? 1.0 + 0.2 * t / leg : 1.2 - 0.2 * (t - leg) / leg;
}

double SpeedRaceBreatherOverlay::numberScaleAt(qint64 ms)
{
    // Grows linearly from half size to full size over numberPop, then stays at full; a quarter of
    // the way in gives 0.625.
    return 0.5 + 0.5 * qBound(0.0, double(ms) / double(numberPop.count()), 1.0);
}

double SpeedRaceBreatherOverlay::flagScale() const
{
    // The flag keeps its normal size until the pulse has started.
    return m_flagPulse->hasStarted() ? flagScaleAt(m_flagPulse->elapsedMs()) : 1.0;
}

double SpeedRaceBreatherOverlay::numberScale() const
{
    return m_numberPop->hasStarted() ? numberScaleAt(m_numberPop->elapsedMs()) : 1.0;
}

void SpeedRaceBreatherOverlay::setBreather(const QStringList &roundWinners, int breatherTimer)
{
    m_verdict->setText(race_view_texts::breatherVerdict(roundWinners));
    m_winner->setText(race_view_texts::breatherWinner(roundWinners));
    // Only a new seconds value restarts the pop, so repeated calls with the same count leave the
    // number still.
    if (breatherTimer != m_seconds) {
        m_seconds = breatherTimer;
        m_timer->setAccessibleName(QString::number(qMax(0, breatherTimer)));
        m_numberPop->start();
    }
    // The pulse repeats by itself, so it is started only when it is not already running.
    if (!m_flagPulse->isRunning())
        m_flagPulse->start();
    m_timer->update();
    // Re-places the children because new verdict or winner text can change their heights.
    placeChildren();
}

void SpeedRaceBreatherOverlay::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), AppColors::withOpacity(AppColors::black(), 0.85));
}

void SpeedRaceBreatherOverlay::placeChildren()
{
    m_verdict->setFontSize(pick(48, 32));
    // The content column is at most 600 units wide and keeps 16 units clear on each side on narrow
    // screens.
    const int w = qMin(width() - px(32), px(600));
    const int left = (width() - w) / 2;
    const int flag = px(m_flag->size() * 1.3);
    const int verdict = m_verdict->heightForWidth(w);
    const int winner = m_winner->heightForWidth(w);
    const int timer = px(m_timer->diameter());
    const int caption = m_caption->heightForWidth(w);
    const int gap = px(16);
    // The column's total height, with four gaps between the five items, is used to centre the
    // stack vertically. When it exceeds the overlay's height, y goes negative and the stack
    // overflows both edges.
    const int total = flag + verdict + winner + timer + caption + 4 * gap;
    int y = (height() - total) / 2;
    m_flag->setGeometry((width() - flag) / 2, y, flag, flag);
    y += flag + gap;
    m_verdict->setGeometry(left, y, w, verdict);
    y += verdict + gap;
    m_winner->setGeometry(left, y, w, winner);
    y += winner + gap;
    m_timer->setGeometry((width() - timer) / 2, y, timer, timer);
    y += timer + gap;
    m_caption->setGeometry(left, y, w, caption);
}

void SpeedRaceBreatherOverlay::hideEvent(QHideEvent *event)
{
    ScaledWidget::hideEvent(event);
    // Nothing pulses behind the page while the overlay is away.
    m_flagPulse->stop();
    m_numberPop->stop();
}

// Presses and releases are accepted so they do not propagate to the parent widget behind the
// overlay.
void SpeedRaceBreatherOverlay::mousePressEvent(QMouseEvent *event) { event->accept(); }

void SpeedRaceBreatherOverlay::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }
