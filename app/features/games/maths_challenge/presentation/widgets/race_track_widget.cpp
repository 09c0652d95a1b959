/*
 * Draws the two-lane race track. RaceTrackWidget owns two RaceLane children, feeds them a label
 * and metres through setPositions, stacks them with a gap, and paints the card and a divider
 * behind them. Each RaceLane lays out its label, figure and progress bar, and keeps a
 * RaceRunnerMarks overlay on top. On every paint, that overlay asks the lane for the flag and
 * runner boxes and draws both emoji through RaceEmojiPicture caches. setLane ends by re-placing
 * children and repainting the marks, so a position change shows at once.
 */
#include "app/features/games/maths_challenge/presentation/widgets/race_track_widget.h"
#include "app/shared/widgets/accessibility/kit_accessibility.h"

#include "app/features/games/maths_challenge/presentation/widgets/maths_palette.h"
#include "app/features/games/maths_challenge/presentation/widgets/race_view_texts.h"
#include "app/shared/widgets/buttons/app_linear_progress_bar.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// The pixel size is at least 1, so a zero or negative size still gives a usable font.
QFont raceTrackEmojiFont(int pixels)
{
    QFont f(QStringLiteral("Noto Color Emoji"));
    f.setPixelSize(qMax(1, pixels));
    return f;
}

const QString kRaceTrackFlag = QStringLiteral("\U0001F3C1");

} // namespace

// One emoji drawn once into a picture of its box: a colour emoji is a bitmap the font decodes and scales on every
// draw, and the runners move every tick.
class RaceEmojiPicture {
public:
    void draw(QPainter &p, const QRectF &box, const QString &emoji, int pixels, qreal dpr)
    {
        // The cache is sized in device pixels: a 40x40 box at ratio 2 gives an 80x80 image.
        const QSize device = (box.size() * dpr).toSize();
        // Redraws only when the emoji, its size, the screen's pixel ratio or the box size has
        // changed; otherwise the stored image is reused.
        if (m_image.isNull() || emoji != m_emoji || pixels != m_pixels || dpr != m_image.devicePixelRatio()
            || device != m_image.size()) {
            m_emoji = emoji;
            m_pixels = pixels;
            m_image = QImage(device, QImage::Format_ARGB32_Premultiplied);
            m_image.setDevicePixelRatio(dpr);
            m_image.fill(Qt::transparent);
            QPainter q(&m_image);
            q.setRenderHint(QPainter::TextAntialiasing);
            q.setFont(raceTrackEmojiFont(pixels));
            // Draws in the image's own coordinates, so the cached picture can later be placed at
            // any offset.
            q.drawText(QRectF(QPointF(), box.size()), Qt::AlignCenter, emoji);
        }
        // The image carries its device pixel ratio, so it is drawn at the box's logical size.
        p.drawImage(box.topLeft(), m_image);
    }

private:
    QString m_emoji;
    int m_pixels = 0;
    QImage m_image;
};

// The flag and the runner, drawn over the lane's bar.
class RaceRunnerMarks : public ScaledWidget {
public:
    explicit RaceRunnerMarks(const RaceLane *lane, QWidget *parent) : ScaledWidget(parent), m_lane(lane)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const qreal dpr = devicePixelRatioF();
        // The lane's boxes are in lane coordinates; subtracting this overlay's position maps them
        // into its own. The flag glyph is 0.8 of the runner size.
        m_flag.draw(p, m_lane->flagRect().translated(-pos()), kRaceTrackFlag, px(RaceLane::kRunnerSize * 0.8), dpr);
        m_runner.draw(p, m_lane->runnerRect().translated(-pos()), m_lane->runner(), px(RaceLane::kRunnerSize), dpr);
    }

private:
    const RaceLane *m_lane;
    RaceEmojiPicture m_flag;
    RaceEmojiPicture m_runner;
};

RaceLane::RaceLane(const QString &runner, QColor colour, QWidget *parent)
    : ScaledWidget(parent), m_runner(runner), m_colour(colour), m_label(new AppText(QString(), AppTextVariant::titleSmall, this)),
      m_figure(new AppText(QString(), AppTextVariant::titleSmall, this)),
      m_bar(new AppLinearProgressBar(0, colour, kBarHeight, std::nullopt, this)), m_marks(new RaceRunnerMarks(this, this))
{
    m_label->setFontWeight(700);
    m_label->setColor(MathsPalette::grey800());
    m_label->setMaxLines(1);
    m_label->setOverflow(AppTextOverflow::ellipsis);
    m_figure->setFontWeight(700);
    m_figure->setColor(colour);
    m_figure->setTextAlign(Qt::AlignRight);
    // The lane reads its runner and distance as its name; its captions are not read again.
    KitAccessibility::hide(m_label);
    KitAccessibility::hide(m_figure);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Starts from an empty label at 0 metres, so the figure, bar, accessible name and layout are
    // set before any real position arrives.
    setLane(QString(), 0);
}

void RaceLane::setLane(const QString &label, int metres)
{
    m_metres = metres;
    m_label->setText(label);
    m_figure->setText(race_view_texts::positionLabel(metres));
    // The bar takes a fraction, so 55 metres fills it to 0.55. The value is not clamped here,
    // unlike runnerFraction.
    m_bar->setValue(metres / 100.0);
    setAccessibleName(label + QLatin1Char(' ') + race_view_texts::positionLabel(metres));
    placeChildren();
    m_marks->update();
}

int RaceLane::rowHeight() const { return m_label->heightForWidth(qMax(1, width() / 2)); }

int RaceLane::trackHeight() const { return px(kRunnerSize * 1.4); }

QSize RaceLane::sizeHint() const { return QSize(px(320), rowHeight() + px(4) + trackHeight()); }

QRectF RaceLane::flagRect() const
{
    const QRectF bar(m_bar->geometry());
    const double size = pxf(kRunnerSize);
    // The flag's box straddles the bar's right end by half its width and sits just above the bar's
    // centre line.
    return QRectF(bar.right() - size * 0.5, bar.center().y() - size * 1.05, size, size);
}

QRectF RaceLane::runnerRect() const
{
    const QRectF bar(m_bar->geometry());
    const double size = pxf(kRunnerSize * 1.3);
    // At 55 metres, on a 200-pixel bar starting at x 20, the runner's centre is at x 130. Past 100
    // metres it stays at the flag.
    const double x = bar.left() + race_view_texts::runnerFraction(m_metres) * bar.width();
    return QRectF(x - size / 2, bar.center().y() - size * 0.95, size, size);
}

void RaceLane::placeChildren()
{
    const int row = rowHeight();
    // The label's left two-thirds and the figure's right two-thirds overlap in the middle third;
    // the figure is right-aligned so both fit in one row.
    m_label->setGeometry(0, 0, width() * 2 / 3, row);
    m_figure->setGeometry(width() / 3, 0, width() - width() / 3, row);
    // Room at both ends so a runner at the start and the flag at the end stay inside the lane.
    const int side = px(kRunnerSize * 0.7);
    const int barHeight = px(kBarHeight);
    const int trackTop = row + px(4);
    // The bar sits at the bottom of the track area, inset by side at both ends and at least 1
    // pixel wide.
    m_bar->setGeometry(side, trackTop + trackHeight() - barHeight, qMax(1, width() - 2 * side), barHeight);
    m_marks->setGeometry(0, trackTop, width(), trackHeight());
    // Keeps the marks above the bar and the captions so the emoji paint over them.
    m_marks->raise();
    m_marks->update();
}

RaceTrackWidget::RaceTrackWidget(QWidget *parent)
    : ScaledWidget(parent), m_player(new RaceLane(QStringLiteral("\U0001F3C3\u200D\u2642\uFE0F"), MathsPalette::blue500(), this)),
      m_opponent(new RaceLane(QStringLiteral("\U0001F3C3\u200D\u2640\uFE0F"), MathsPalette::orange(), this))
{
    setObjectName(QStringLiteral("RaceTrackWidget"));
    m_player->setObjectName(QStringLiteral("racePlayerLane"));
    m_opponent->setObjectName(QStringLiteral("raceOpponentLane"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Both lanes begin at 0 metres with a placeholder opponent name.
    setPositions(0, 0, QStringLiteral("Opponent"));
}

void RaceTrackWidget::setPositions(int playerPosition, int opponentPosition, const QString &opponentName)
{
    m_player->setLane(QStringLiteral("YOU"), playerPosition);
    m_opponent->setLane(opponentName.toUpper(), opponentPosition);
}

QSize RaceTrackWidget::sizeHint() const
{
    const int pad = px(16);
    // Two paddings, both lanes' heights and the 25-unit gap between lanes, matching placeChildren.
    return QSize(px(320), 2 * pad + m_player->sizeHint().height() + m_opponent->sizeHint().height() + px(25));
}

void RaceTrackWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(MathsPalette::grey100());
    p.drawRoundedRect(QRectF(rect()), pxf(20), pxf(20));
    // The divider sits 12 units under the player's lane, inside the 25-unit gap, and is at least
    // one pixel thick.
    const double y = m_player->geometry().bottom() + pxf(12);
    p.fillRect(QRectF(pxf(16), y, width() - pxf(32), qMax(1.0, pxf(1))), MathsPalette::grey300());
}

void RaceTrackWidget::placeChildren()
{
    const int pad = px(16);
    const int w = width() - 2 * pad;
    const int h1 = m_player->sizeHint().height();
    m_player->setGeometry(pad, pad, w, h1);
    m_opponent->setGeometry(pad, pad + h1 + px(25), w, m_opponent->sizeHint().height());
}
