/*
 * Holds three hand-painted duel widgets. DuelConnectionBanner paints a coloured pill with a
 * spinner child and a message for its kind, and slides in through a 0-to-1 animation that sets
 * both offset and opacity. TimesUpOverlay dims its area and paints the title scaled by its own
 * 0-to-1 animation, with a spinner and a caption below centre. EmoteButton paints an emoji in a
 * circle that brightens while pressed. Each animation repaints on every value change, and a paint
 * with no running animation draws the finished state.
 */
#include "app/features/games/raduza_dired/presentation/widgets/duel_overlays.h"

#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_fonts.h"
#include "app/core/theme/app_motion.h"
#include "app/core/theme/app_theme.h"
#include "app/features/games/raduza_dired/presentation/widgets/ninja_palette.h"
#include "app/shared/widgets/animations/circular_progress.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {

// Sizes below 1 are raised to 1, because QFont ignores a pixel size that is not positive.
QFont duelEmojiFont(int pixels)
{
    QFont f(QStringLiteral("Noto Color Emoji"));
    f.setPixelSize(qMax(1, pixels));
    return f;
}

} // namespace

DuelConnectionBanner::DuelConnectionBanner(bool isTablet, QWidget *parent)
    : ScaledWidget(parent), m_slide(new QVariantAnimation(this)), m_spinner(new CircularProgress(14, 2, Qt::white, this))
{
    Q_UNUSED(isTablet);
    setObjectName(QStringLiteral("DuelConnectionBanner"));
    // The banner never takes input, so taps go through to the duel view below it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_slide->setStartValue(0.0);
    m_slide->setEndValue(1.0);
    connect(m_slide, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // The widget is kHeight + 16 tall while the resting pill spans 8 to kHeight. The extra space
    // below holds the pill while OutBack carries t past 1; at t = 1.1 the pill sits 4 units lower.
    setFixedHeight(px(kHeight + 16));
    m_spinner->hide();
    hide();
}

QString DuelConnectionBanner::text() const
{
    if (!m_kind)
        return {};
    return *m_kind == Kind::self ? QStringLiteral("Connection lost... Reconnecting") : QStringLiteral("Opponent disconnected...");
}

QString DuelConnectionBanner::key() const
{
    if (!m_kind)
        return {};
    return *m_kind == Kind::self ? QStringLiteral("connection_banner_self") : QStringLiteral("connection_banner_opp");
}

void DuelConnectionBanner::setKind(std::optional<Kind> kind)
{
    // Setting the same kind again keeps the banner as it is and does not restart the slide.
    if (kind == m_kind)
        return;
    m_kind = kind;
    // The accessible name follows the message and is empty once the banner is hidden.
    setAccessibleName(text());
    if (!kind) {
        m_slide->stop();
        m_spinner->hide();
        hide();
        return;
    }
    show();
    m_spinner->show();
    m_slide->stop();
    m_slide->setDuration(AppMotion::effective(kSlideMs));
    m_slide->setEasingCurve(QEasingCurve::OutBack);
    // With an effective duration of 0 the slide never starts, and paint draws the banner at rest
    // straight away.
    if (m_slide->duration() > 0)
        m_slide->start();
    update();
}

void DuelConnectionBanner::paintEvent(QPaintEvent *)
{
    if (!m_kind)
        return;
    // Outside a running slide t is 1, which means the pill rests fully opaque. OutBack can push t
    // above 1, so opacity is clamped.
    const double t = m_slide->state() == QAbstractAnimation::Running ? m_slide->currentValue().toDouble() : 1.0;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(std::clamp(t, 0.0, 1.0));
    const QFont font = AppFonts::font(theme().fontFamily, pxf(14), 600);
    const double textWidth = QFontMetricsF(font).horizontalAdvance(text());
    // The pill width is the text width plus 14 for the spinner, 8 for the gap and 32 for 16 of
    // padding on each side.
    const double pillWidth = textWidth + pxf(14 + 8 + 32);
    const double pillHeight = pxf(kHeight - 8);
    // At t = 0 the top is 8 - 40 = -32, out of sight above the widget; at t = 1 it is 8.
    const double top = pxf(8) - (1.0 - t) * pxf(kHeight);
    const QRectF pill((width() - pillWidth) / 2, top, pillWidth, pillHeight);
    const QColor colour = *m_kind == Kind::self ? ninja_palette::red() : ninja_palette::orange();
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::withOpacity(colour, 0.9));
    p.drawRoundedRect(pill, pillHeight / 2, pillHeight / 2);
    // The spinner is placed during paint so it moves with the sliding pill. It sits 16 from the
    // pill's left and is centred vertically; 7 is half its 14-unit size.
    m_spinner->setGeometry(int(pill.left() + pxf(16)), int(pill.center().y() - pxf(7)), px(14), px(14));
    p.setFont(font);
    p.setPen(Qt::white);
    // The text starts after 16 of padding, 14 of spinner and 8 of gap.
    p.drawText(pill.adjusted(pxf(16 + 14 + 8), 0, -pxf(16), 0), Qt::AlignVCenter | Qt::AlignLeft, text());
}

TimesUpOverlay::TimesUpOverlay(QWidget *parent)
    : ScaledWidget(parent), m_grow(new QVariantAnimation(this)), m_spinner(new CircularProgress(28, 3, Qt::white, this)),
      m_caption(new AppText(QStringLiteral("Calculating final scores..."), AppTextVariant::bodyLarge, this))
{
    setObjectName(QStringLiteral("TimesUpOverlay"));
    setAccessibleName(QStringLiteral("TIME'S UP!"));
    m_caption->setColor(AppColors::withOpacity(Qt::white, 0.8));
    m_caption->setFontWeight(300);
    m_caption->setTextAlign(Qt::AlignHCenter);
    m_grow->setStartValue(0.0);
    m_grow->setEndValue(1.0);
    m_grow->setEasingCurve(QEasingCurve::OutElastic);
    connect(m_grow, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void TimesUpOverlay::replay()
{
    m_grow->stop();
    m_grow->setDuration(AppMotion::effective(kGrowMs));
    if (m_grow->duration() > 0)
        m_grow->start();
    update();
}

void TimesUpOverlay::placeChildren()
{
    // The spinner sits 50 units below the centre and the caption 90 below it, clear of the title.
    const int centre = height() / 2;
    m_spinner->setGeometry((width() - px(28)) / 2, centre + px(50), px(28), px(28));
    m_caption->setGeometry(0, centre + px(90), width(), px(30));
}

void TimesUpOverlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), AppColors::withOpacity(AppColors::black(), 0.6));
    // At t of 0 or less only the dim layer is drawn; otherwise the title is drawn at scale and
    // opacity t.
    const double t = m_grow->state() == QAbstractAnimation::Running ? m_grow->currentValue().toDouble() : 1.0;
    if (t <= 0)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setOpacity(std::clamp(t, 0.0, 1.0));
    p.translate(width() / 2.0, height() / 2.0 - pxf(10));
    // Scaling after the move to the centre makes the title grow around a point 10 units above the
    // middle.
    p.scale(t, t);
    const QFont font = AppFonts::font(theme().fontFamily, pxf(54), 900);
    p.setFont(font);
    const QRectF box(-width() / 2.0, -pxf(40), width(), pxf(80));
    p.setPen(AppColors::withOpacity(AppColors::black(), 0.8));
    // A translucent black copy drawn 2 right and 3 down shadows the red title painted over it.
    p.drawText(box.translated(pxf(2), pxf(3)), Qt::AlignCenter, QStringLiteral("TIME'S UP!"));
    p.setPen(ninja_palette::red());
    p.drawText(box, Qt::AlignCenter, QStringLiteral("TIME'S UP!"));
}

EmoteButton::EmoteButton(const QString &emoji, double size, QWidget *parent)
    : PressableWidget(parent), m_emoji(emoji), m_size(size)
{
    // An icon-only control says what it does.
    setAccessibleName(QStringLiteral("Send ") + emoji);
    // The fixed size equals sizeHint, a square twice m_size across; the emoji is drawn at m_size
    // pixels.
    setFixedSize(sizeHint());
}

QSize EmoteButton::sizeHint() const { return QSize(px(m_size * 2), px(m_size * 2)); }

void EmoteButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The circle is inset 1 pixel so its 1.5-wide outline is not clipped at the widget edge.
    const QRectF circle = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(AppColors::withOpacity(Qt::white, isPressed() ? 0.9 : 0.6), 1.5));
    p.setBrush(AppColors::withOpacity(Qt::white, isPressed() ? 0.35 : 0.2));
    p.drawEllipse(circle);
    p.setFont(duelEmojiFont(px(m_size)));
    p.drawText(circle, Qt::AlignCenter, m_emoji);
}
