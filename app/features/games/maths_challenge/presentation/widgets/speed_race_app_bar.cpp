/*
 * Lays out the race's top bar and draws its pulsing clock. SpeedRaceAppBar holds the seconds and
 * the low-time state. setMatchTimer updates them and starts the pulse animation on entering low
 * time. On every paint, the RaceClockText child reads clockText, clockColour and clockScale back
 * from the bar. pulseScale maps elapsed milliseconds to a scale that rises and falls once.
 */
#include "app/features/games/maths_challenge/presentation/widgets/speed_race_app_bar.h"

#include "app/core/theme/app_fonts.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_back_tile.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_palette.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_view_texts.h"
#include "app/features/games/maths_challenge/presentation/widgets/race_view_texts.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>

// The clock's text, drawn at the pulse's scale around its centre.
class RaceClockText : public ScaledWidget {
public:
    explicit RaceClockText(const SpeedRaceAppBar *bar, QWidget *parent) : ScaledWidget(parent), m_bar(bar) {}
    QFont clockFont() const { return AppFonts::font(QStringLiteral("din_rounded"), pxf(pick(28, 16)), 800); }
    QSize sizeHint() const override
    {
        const QFontMetricsF fm(clockFont());
        // Sized for "0:60" with 20 % to spare, so the text stays inside while the pulse scales it
        // to at most 1.15.
        return QSize(int(fm.horizontalAdvance(QStringLiteral("0:60")) * 1.2) + px(8), int(fm.height() * 1.2) + 2);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double s = m_bar->clockScale();
        const QPointF c = QRectF(rect()).center();
        // Scales about the widget's centre: move the origin there, scale, then move back.
        p.translate(c);
        p.scale(s, s);
        p.translate(-c);
        p.setFont(clockFont());
        p.setPen(m_bar->clockColour());
        p.drawText(QRectF(rect()), Qt::AlignCenter, m_bar->clockText());
    }

private:
    const SpeedRaceAppBar *m_bar;
};

SpeedRaceAppBar::SpeedRaceAppBar(MotionClock motion, std::function<void()> onBack, QWidget *parent)
    : ScaledWidget(parent), m_back(new MathsBackTile(std::move(onBack), this)),
      m_round(new AppText(race_view_texts::roundLabel(1), AppTextVariant::titleMedium, this)),
      m_clock(new RaceClockText(this, this))
{
    setObjectName(QStringLiteral("SpeedRaceAppBar"));
    m_back->setObjectName(QStringLiteral("raceBackButton"));
    m_round->setObjectName(QStringLiteral("raceRound"));
    m_round->setFontWeight(700);
    m_round->setColor(MathsPalette::black87());
    m_round->setTextAlign(Qt::AlignHCenter);
    m_clock->setObjectName(QStringLiteral("raceClock"));
    m_clock->setAccessibleName(clockText());
    m_pulse = new ClockAnimation(std::move(motion), pulseTime, m_clock);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

double SpeedRaceAppBar::pulseScale(qint64 ms)
{
    const double half = double(pulseTime.count()) / 2.0;
    // Time is bounded to 0..1000 ms, so the scale returns to 1.0 after the pulse. For example, 250
    // ms gives 1.075 and 500 ms gives 1.15.
    const double t = qBound(0.0, double(ms), 2 * half);
    return t <= half ? 1.0 + 0.15 * t / half : 1.15 - 0.15 * (t - half) / half;
}

void SpeedRaceAppBar::setRound(int round)
{
    m_round->setText(race_view_texts::roundLabel(round));
    m_round->setFontSize(pick(28, 16));
}

void SpeedRaceAppBar::setMatchTimer(int seconds)
{
    m_seconds = seconds;
    const bool low = soloClockIsLow(seconds);
    // The pulse starts only on the change from not low to low, so later ticks in low time do not
    // restart it.
    if (low && !m_low)
        m_pulse->start();
    m_low = low;
    m_clock->setAccessibleName(clockText());
    m_clock->update();
}

QString SpeedRaceAppBar::clockText() const { return soloClockText(m_seconds); }

QColor SpeedRaceAppBar::clockColour() const { return m_low ? MathsPalette::red500() : MathsPalette::black87(); }

// The scale is 1.0 until the pulse first starts; after 1000 ms, pulseScale keeps it at 1.0.
double SpeedRaceAppBar::clockScale() const { return m_pulse->hasStarted() ? pulseScale(m_pulse->elapsedMs()) : 1.0; }

QSize SpeedRaceAppBar::sizeHint() const { return QSize(px(320), px(pick(64, 48)) + px(16)); }

void SpeedRaceAppBar::placeChildren()
{
    // The font size is set here as well as in setRound, so every layout pass applies it too.
    m_round->setFontSize(pick(28, 16));
    const int side = px(pick(64, 48));
    const int margin = px(16);
    m_back->setGeometry(margin, (height() - side) / 2, side, side);
    const QSize clock = m_clock->sizeHint();
    m_clock->setGeometry(width() - margin - clock.width(), (height() - clock.height()) / 2, clock.width(), clock.height());
    const int roundHeight = m_round->heightForWidth(width() / 3);
    // The round label takes the middle third, clear of the back tile on the left and the clock on
    // the right.
    m_round->setGeometry(width() / 3, (height() - roundHeight) / 2, width() / 3, roundHeight);
}
