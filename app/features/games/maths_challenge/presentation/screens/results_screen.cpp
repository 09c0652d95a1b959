/*
 * Builds the end-of-run summary as a column inside a scroll area and animates it in on one
 * ClockAnimation. The constructor makes the trophy, title, stats card and button row, then
 * registers each as an Item with a delay, a duration, a slide share and an optional opacity
 * effect. Each frame tick of the clock calls placeChildren, which works out every part's resting
 * rectangle and then offsets and fades it by that part's own eased progress. The trophy and the XP
 * figure are PopIn pictures that read their scale from the same clock on every paint.
 */
#include "app/features/games/maths_challenge/presentation/screens/results_screen.h"

#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_fonts.h"
#include "app/shared/widgets/painting/card_picture.h"
#include "app/features/games/maths_challenge/presentation/widgets/clear_scroll_area.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_palette.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_view_texts.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/painting/box_shadow.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_icons.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Cap on the content column's width in design units, before px scaling; a narrower window uses its
// own width less the side padding.
constexpr double kMaxWidth = 700;

// Maps progress to an overshooting elastic scale; t is clamped to 0..1 first, so negative progress
// (before a part's delay) gives 0 and anything past the end gives 1.
double elasticOut(double t)
{
    QEasingCurve curve(QEasingCurve::OutElastic);
    curve.setAmplitude(1.0);
    curve.setPeriod(0.4);
    return curve.valueForProgress(qBound(0.0, t, 1.0));
}

// A picture that scales in from nothing: an icon, or a line of text, drawn at the scale its owner gives now.
class PopIn : public ScaledWidget {
public:
    // scaleNow is polled on every paint, so the owner must repaint the widget to move the pop
    // along; with no function the picture is drawn at full size.
    PopIn(std::function<double()> scaleNow, QWidget *parent = nullptr) : ScaledWidget(parent), m_scaleNow(std::move(scaleNow)) {}

    void showIcon(const IconGlyph &glyph, double size, QColor color)
    {
        m_glyph = glyph;
        m_size = size;
        m_color = color;
    }
    void showText(const QString &text, double size, QColor color)
    {
        m_text = text;
        m_size = size;
        m_color = color;
        setAccessibleName(text);
    }
    QString text() const { return m_text; }
    // An icon asks for a square of its size; text asks for its advance plus 8 and its line height
    // plus 4, all scaled.
    QSize sizeHint() const override
    {
        // Empty text selects icon mode; showIcon never sets text, so text wins only after showText
        // with a non-empty string.
        if (m_text.isEmpty())
            return QSize(px(m_size), px(m_size));
        const QFontMetricsF fm(font(pxf(m_size)));
        return QSize(int(fm.horizontalAdvance(m_text)) + px(8), int(fm.height()) + px(4));
    }

protected:
    QFont font(double pixelSize) const { return AppFonts::font(QStringLiteral("lexend"), pixelSize, 900); }
    void paintEvent(QPaintEvent *) override
    {
        const double s = m_scaleNow ? m_scaleNow() : 1.0;
        // Below a thousandth of full size nothing is drawn, which keeps the trophy and XP line
        // invisible before their start.
        if (s <= 0.001)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Scales about the widget's centre, so the picture grows outward from its middle rather
        // than from the top-left corner.
        p.translate(rect().center());
        p.scale(s, s);
        p.translate(-rect().center());
        if (m_text.isEmpty()) {
            AppIcon::paint(p, QRectF(rect()), m_glyph.name, pxf(m_size), m_color, m_glyph.style);
            return;
        }
        p.setFont(font(pxf(m_size)));
        p.setPen(m_color);
        p.drawText(QRectF(rect()), Qt::AlignCenter, m_text);
    }

private:
    std::function<double()> m_scaleNow;
    IconGlyph m_glyph;
    QString m_text;
    double m_size = 24;
    QColor m_color;
};

// The white stats card with its soft shadow.
class StatsCard : public ScaledBox {
public:
    StatsCard() : ScaledBox(QBoxLayout::TopToBottom) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const double room = pxf(12);
        m_card.paint(p, QRectF(rect()), room, pxf(24), BoxShadow{AppColors::blackAlpha(50), QPointF(0, pxf(6)), pxf(16)},
                     MathsPalette::white());
        // The divider spans the card less room plus 24 on each side, the same insets as
        // buildCard's 12 + 24 design margins, and is at least one pixel tall; its y is set by
        // placeChildren.
        p.fillRect(QRectF(room + pxf(24), m_dividerY, width() - 2 * (room + pxf(24)), qMax(1.0, pxf(1))), MathsPalette::grey300());
    }

public:
    // Written by ResultsScreen::placeChildren from the XP line's bottom; 0 until the first layout.
    double m_dividerY = 0;

private:
    CardPicture m_card;
};

// One stat column of icon, bold value and grey label; the value's object name is the label text,
// so the accuracy value can be found by the name "Accuracy".
QWidget *figure(const IconGlyph &icon, QColor iconColor, const QString &value, const QString &label)
{
    auto *column = new ScaledBox(QBoxLayout::TopToBottom);
    column->box()->setDesignSpacing(4);
    column->box()->addWidget(new AppIcon(icon, 32, iconColor), 0, Qt::AlignHCenter);
    auto *valueText = new AppText(value, AppTextVariant::titleLarge);
    valueText->setFontWeight(700);
    valueText->setColor(MathsPalette::black87());
    valueText->setTextAlign(Qt::AlignHCenter);
    valueText->setObjectName(label);
    column->box()->addWidget(valueText);
    auto *labelText = new AppText(label, AppTextVariant::bodySmall);
    labelText->setColor(MathsPalette::grey600());
    labelText->setTextAlign(Qt::AlignHCenter);
    column->box()->addWidget(labelText);
    return column;
}

// A raised button whose caption ignores the mouse, so presses land on the AppPressedContainer and
// reach onTap.
AppPressedContainer *tile(const QString &label, QColor face, QColor edge, QColor text, std::function<void()> onTap)
{
    auto *caption = new AppText(label, AppTextVariant::titleMedium);
    caption->setFontWeight(800);
    caption->setColor(text);
    caption->setTextAlign(Qt::AlignHCenter);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *button = new AppPressedContainer(caption, face);
    button->setShadowColor(edge);
    button->setRadius(16);
    button->setDepth(5);
    button->setPadding(QMarginsF(12, 16, 12, 16));
    button->setAccessibleName(label);
    button->setOnTap(std::move(onTap));
    return button;
}

} // namespace

ResultsScreen::ResultsScreen(SessionStats stats, std::function<void()> onReplay, std::function<void()> onGoHome,
                             MotionClock motion, QWidget *parent)
    : ScaledWidget(parent), m_stats(std::move(stats)), m_entry(new ClockAnimation(std::move(motion), entryTime, this))
{
    setObjectName(QStringLiteral("mathsResultsScreen"));
    m_column = new QWidget;
    m_scroll = makeClearScrollArea(m_column, false, this);

    // The trophy pops in over the first 800 ms of the entry clock.
    auto *trophy = new PopIn([this] {
        return elasticOut(double(m_entry->elapsedMs()) / 800.0);
    });
    trophy->showIcon(AppIcons::trophy, 100, MathsPalette::amber());
    m_trophy = trophy;
    auto *title = new AppText(QStringLiteral("Challenge Complete!"), AppTextVariant::headlineMedium);
    title->setFontWeight(900);
    title->setColor(MathsPalette::white());
    title->setTextAlign(Qt::AlignHCenter);
    m_title = title;
    // The XP figure waits 600 ms and pops over the next 800; before that elasticOut gets negative
    // progress and the PopIn paints nothing.
    auto *xp = new PopIn([this] { return elasticOut(double(m_entry->elapsedMs() - 600) / 800.0); });
    xp->setObjectName(QStringLiteral("resultsXp"));
    xp->showText(xpText(), 40, MathsPalette::blue600());
    m_card = buildCard(xp);
    m_buttons = buildButtons(std::move(onReplay), std::move(onGoHome));

    // Moves each part into the scrolled column; only fading parts get an opacity effect, and the
    // order of these calls fixes which rest rectangle each part gets in placeChildren.
    auto addItem = [this](QWidget *w, int delay, int duration, double slide, bool fades) {
        w->setParent(m_column);
        QGraphicsOpacityEffect *effect = nullptr;
        if (fades) {
            effect = new QGraphicsOpacityEffect(w);
            w->setGraphicsEffect(effect);
        }
        m_items.append(Item{w, delay, duration, slide, effect});
    };
    // Title runs 300 to 800 ms, card 500 to 1000, buttons 900 to 1400, each rising from below by
    // its slide share of its own height; the latest end, 1400, falls within entryTime's 1700.
    addItem(m_trophy, 0, 800, 0, false);
    addItem(m_title, 300, 500, 0.2, true);
    addItem(m_card, 500, 500, 0.2, true);
    addItem(m_buttons, 900, 500, 0.5, true);
    // Each frame re-runs the whole layout, which is what moves, fades and repaints the parts.
    connect(m_entry, &ClockAnimation::frameTicked, this, &ResultsScreen::placeChildren);
}

QString ResultsScreen::xpText() const { return QStringLiteral("+%1 XP").arg(m_stats.totalXP); }
QString ResultsScreen::accuracyText() const { return QStringLiteral("%1%").arg(resultsAccuracy(m_stats)); }
QString ResultsScreen::bestStreakText() const { return QStringLiteral("%1 🔥").arg(m_stats.bestStreak); }
QString ResultsScreen::correctText() const
{
    // Right answers over problems, so 8 correct out of 10 reads "8/10".
    return QStringLiteral("%1/%2").arg(m_stats.correctCount).arg(m_stats.totalProblems);
}

QWidget *ResultsScreen::buildCard(QWidget *xp)
{
    auto *card = new StatsCard;
    card->setObjectName(QStringLiteral("resultsCard"));
    // 24 units of padding inside a 12-unit rim, the same insets StatsCard::paintEvent gives the
    // divider.
    card->box()->setDesignMargins(12 + 24, 12 + 24, 12 + 24, 12 + 24);
    card->box()->setDesignSpacing(16);
    card->box()->addWidget(xp, 0, Qt::AlignHCenter);
    // These 8 on top of the 16 spacing make the gap in which the divider is painted.
    card->box()->addDesignSpacing(8);
    auto *row = new ScaledBox(QBoxLayout::LeftToRight);
    row->box()->addWidget(figure(IconGlyph{IconStyle::filled, QStringLiteral("gps_fixed")}, MathsPalette::green500(),
                                 accuracyText(), QStringLiteral("Accuracy")), 1);
    row->box()->addWidget(figure(AppIcons::fire, MathsPalette::orange(), bestStreakText(), QStringLiteral("Best Streak")), 1);
    row->box()->addWidget(figure(AppIcons::tickCircle, MathsPalette::blue500(), correctText(), QStringLiteral("Correct")), 1);
    card->box()->addWidget(row);
    return card;
}

QWidget *ResultsScreen::buildButtons(std::function<void()> onReplay, std::function<void()> onGoHome)
{
    auto *row = new ScaledBox(QBoxLayout::LeftToRight);
    row->box()->setDesignSpacing(16);
    m_goHome = tile(QStringLiteral("Go Home"), MathsPalette::white(), MathsPalette::grey300(), MathsPalette::grey800(),
                    std::move(onGoHome));
    m_goHome->setObjectName(QStringLiteral("resultsGoHome"));
    m_replay = tile(QStringLiteral("Replay"), MathsPalette::amber(), MathsPalette::amber700(), MathsPalette::white(),
                    std::move(onReplay));
    m_replay->setObjectName(QStringLiteral("resultsReplay"));
    row->box()->addWidget(m_goHome, 1);
    row->box()->addWidget(m_replay, 1);
    return row;
}

void ResultsScreen::showEvent(QShowEvent *event)
{
    ScaledWidget::showEvent(event);
    // The entry plays once; showing the screen again later does not restart it.
    if (!m_entry->hasStarted())
        m_entry->start();
}

void ResultsScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), MathsPalette::blue900());
}

void ResultsScreen::scaleChanged()
{
    ScaledWidget::scaleChanged();
    // Trophy size follows pick(160, 100), the same figure placeChildren reserves for its height;
    // the constructor's 100 lasts only until the first scale change.
    if (auto *trophy = static_cast<PopIn *>(m_trophy))
        trophy->showIcon(AppIcons::trophy, pick(160, 100), MathsPalette::amber());
}

void ResultsScreen::placeChildren()
{
    m_scroll->setGeometry(rect());
    const int pad = px(24);
    // Content is at most kMaxWidth wide and centred: a 1000 px window at scale 1 gives a 700-wide
    // column starting at x 150.
    const int contentWidth = qMin(width() - 2 * pad, px(kMaxWidth));
    const int left = (width() - contentWidth) / 2;
    auto heightOf = [contentWidth](QWidget *w) {
        return w->hasHeightForWidth() ? w->heightForWidth(contentWidth) : w->sizeHint().height();
    };
    const int trophyH = px(pick(160, 100)) + px(8);
    const int titleH = heightOf(m_title);
    const int cardH = heightOf(m_card);
    const int buttonsH = heightOf(m_buttons);
    // The height all parts need, with their gaps and the top and bottom padding.
    const int fixed = pad + trophyH + px(24) + titleH + px(32) + cardH + px(32) + buttonsH + pad;
    const int viewportH = height();
    // Viewport height beyond that need, never negative, so the column is never shorter than the
    // viewport: viewport 900 and need 700 give free 200 and a 900-high column.
    const int free = qMax(0, viewportH - fixed);
    const int columnH = fixed + free;
    m_column->resize(width(), columnH);

    // Trophy, title and card start half the free space below the top pad, so with free 200 the
    // trophy rests 100 lower than on a full screen.
    int y = pad + free / 2;
    const QList<QPair<QWidget *, int>> stack{{m_trophy, trophyH}, {m_title, titleH}, {m_card, cardH}};
    const int gaps[] = {px(24), px(32), 0};
    QList<QRect> rests;
    for (int i = 0; i < stack.size(); ++i) {
        rests << QRect(left, y, contentWidth, stack[i].second);
        y += stack[i].second + gaps[i];
    }
    // The buttons rest on the column's bottom padding rather than after the card, so the other
    // half of the free space falls between card and buttons.
    rests << QRect(left, columnH - pad - buttonsH, contentWidth, buttonsH);

    const qint64 now = m_entry->elapsedMs();
    // m_items and rests share one order, so item i always takes rests[i].
    for (int i = 0; i < m_items.size(); ++i) {
        const Item &item = m_items[i];
        const double t = qBound(0.0, double(now - item.delayMs) / double(item.durationMs), 1.0);
        const double eased = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t);
        QRect r = rests[i];
        // Offset below the rest by the unfinished share: a 300 px card with slide 0.2 at eased 0.5
        // sits 30 px low.
        r.translate(0, int((1.0 - eased) * item.slideShare * r.height()));
        item.widget->setGeometry(r);
        // Opacity follows the raw progress t, while the position uses the OutCubic-eased value.
        if (item.fade)
            item.fade->setOpacity(t);
        item.widget->update();
    }
    if (auto *card = static_cast<StatsCard *>(m_card)) {
        // The divider sits between the XP line and the figures.
        QWidget *xp = m_card->findChild<QWidget *>(QStringLiteral("resultsXp"));
        // The XP widget is a child of the card, so its geometry is already card-relative; the
        // divider goes 12 below it, or at 0 if it is not found.
        card->m_dividerY = xp ? xp->geometry().bottom() + pxf(12) : 0;
    }
}
