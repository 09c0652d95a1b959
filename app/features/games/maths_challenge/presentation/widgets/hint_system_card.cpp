/*
 * Reveals a problem's hints over a question view. HintSystemCard holds the used-hint count, and
 * refresh() rebuilds from it: the header, the Next and close buttons, the hint lines, which
 * children show, and then their placement. The hint panel slides up from below each time it goes
 * from hidden to shown, and each slide frame re-places children. The floating button draws itself
 * rotated by wobbleTurn(). That rotation reads the wobble animation, which the idle timer starts
 * after nudgeDelay without a count change. Taps report back through onNextHint, and a new count
 * arrives through setHintsUsed, which restarts the idle wait and refreshes.
 */
#include "app/features/games/maths_challenge/presentation/widgets/hint_system_card.h"

#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_fonts.h"
#include "app/shared/widgets/painting/card_picture.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_close_button.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_palette.h"
#include "app/platform/timer_factory.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/buttons/pressable_widget.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/painting/box_shadow.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_icons.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <cmath>

namespace {

// Clamps t to [0, 1], then eases. For example, t = 0.5 gives 1 − 0.5⁴ = 0.9375, so most of the
// movement happens early.
double easeOutQuart(double t) { return 1.0 - std::pow(1.0 - qBound(0.0, t, 1.0), 4); }

// The white card of the hint panel.
class HintPanel : public ScaledBox {
public:
    HintPanel() : ScaledBox(QBoxLayout::TopToBottom) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The 12 inset matches the shadow's 12 blur, so the shadow stays inside the panel's rect.
        // panelReach and placeChildren count that same 12 back out.
        m_card.paint(p, QRectF(rect()), pxf(12), pxf(24), BoxShadow{AppColors::blackAlpha(40), QPointF(0, pxf(4)), pxf(12)},
                     MathsPalette::white());
    }

private:
    CardPicture m_card;
};

} // namespace

// The extended orange hint button; it draws itself turned by the card's wobble.
class HintFloatingButton : public PressableWidget {
public:
    // The card becomes this button's parent in the card's constructor, so the card outlives the
    // pointer kept here.
    explicit HintFloatingButton(const HintSystemCard *card) : m_card(card) {}

    void setLabel(const QString &label)
    {
        m_label = label;
        setAccessibleName(label.trimmed());
        // The label sets the pill's width, so the layout must ask for a new size hint.
        updateGeometry();
        update();
    }
    QString label() const { return m_label; }
    QSize pillSize() const
    {
        const QFontMetricsF fm(labelFont());
        // Width is 16 padding, 24 icon, 8 gap and 20 padding, plus the label width rounded up. At
        // a scale where px(n) is n, a 100-wide label gives 168 × 56.
        return QSize(px(16 + 24 + 8 + 20) + int(std::ceil(fm.horizontalAdvance(m_label))), px(56));
    }
    // Room around the pill for its turn.
    int room() const { return px(12); }
    // The room on every side keeps the turned pill's corners inside the widget. For example, 168 ×
    // 56 becomes 192 × 80.
    QSize sizeHint() const override { return pillSize() + QSize(2 * room(), 2 * room()); }

protected:
    QFont labelFont() const { return AppFonts::font(QStringLiteral("lexend"), pxf(16), 700); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF pill(QPointF(room(), room()), QSizeF(pillSize()));
        // Turns about the pill's centre. wobbleTurn is at most ±0.05 of a turn, so ±18°.
        p.translate(pill.center());
        p.rotate(m_card->wobbleTurn() * 360.0);
        p.translate(-pill.center());
        QPainterPath shape;
        shape.addRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        // The shadow goes down before the fill, so the fill covers its inner part.
        BoxShadow{AppColors::blackAlpha(60), QPointF(0, pxf(3)), pxf(6)}.paint(p, shape);
        p.fillPath(shape, isPressed() ? MathsPalette::orange700() : MathsPalette::orange());
        const QRectF icon(pill.left() + pxf(16), pill.top(), pxf(24), pill.height());
        AppIcon::paint(p, icon, AppIcons::lightBulb.name, pxf(24), MathsPalette::white());
        p.setFont(labelFont());
        p.setPen(MathsPalette::white());
        p.drawText(QRectF(icon.right() + pxf(8), pill.top(), pill.width(), pill.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, m_label);
        // The ring follows the same turned shape as the pill.
        paintFocusRing(p, shape);
    }

private:
    const HintSystemCard *m_card;
    QString m_label;
};

HintSystemCard::HintSystemCard(QStringList hints, int hintsUsed, std::function<void()> onNextHint,
                               bool showFloatingButton, MotionClock motion, QWidget *parent)
    : ScaledWidget(parent), m_hints(std::move(hints)), m_hintsUsed(hintsUsed), m_onNextHint(std::move(onNextHint)),
      m_showFloatingButton(showFloatingButton), m_motion(std::move(motion)),
      m_slide(new ClockAnimation(m_motion, panelSlide, this)), m_wobble(new ClockAnimation(m_motion, 2 * wobbleLeg, this))
{
    // The wobble loops over both legs (400 ms) until resetIdleTimer stops it.
    m_wobble->setRepeating(true);
    m_floating = new HintFloatingButton(this);
    m_floating->setParent(this);
    m_floating->setObjectName(QStringLiteral("hintFloatingButton"));
    m_floating->setOnTap([this] { onFloatingTap(); });
    // Each wobble frame repaints only the button; its geometry does not change.
    connect(m_wobble, &ClockAnimation::frameTicked, m_floating, qOverload<>(&QWidget::update));
    connect(m_slide, &ClockAnimation::frameTicked, this, &HintSystemCard::placeChildren);
    // buildPanel must run first, because refresh writes into the header, buttons and lines it
    // creates.
    buildPanel();
    refresh();
    // The first showing starts the wait, without the reopening that a change back to 0 brings.
    if (m_motion.timers) {
        m_idleTimer = m_motion.timers->createTimer();
        m_idleTimer->setSingleShot(true);
        // When the wait ends, the nudge flag is raised and the wobble starts. refresh then
        // re-shows and repaints the button.
        connect(m_idleTimer.get(), &AppTimer::timeout, this, [this] {
            m_nudge = true;
            m_wobble->start();
            refresh();
        });
    }
    m_nudge = false;
    // No wait starts once every hint is used.
    if (m_idleTimer && m_hintsUsed < maxHints)
        m_idleTimer->start(nudgeDelay);
}

HintSystemCard::~HintSystemCard() = default;

void HintSystemCard::buildPanel()
{
    // The panel is parented but not put in a layout; placeChildren sets its geometry by hand.
    m_panel = new HintPanel;
    m_panel->setParent(this);
    m_panel->setObjectName(QStringLiteral("hintPanel"));
    // Each margin adds the 12 of shadow room to the card's own padding.
    m_panel->box()->setDesignMargins(12 + 20, 12 + 16, 12 + 20, 12 + 20);
    m_panel->box()->setDesignSpacing(10);

    auto *header = new ScaledBox(QBoxLayout::LeftToRight);
    header->box()->setDesignSpacing(8);
    header->box()->addWidget(new AppIcon(AppIcons::lightBulb, 24, MathsPalette::orange()), 0, Qt::AlignVCenter);
    m_header = new AppText(QString(), AppTextVariant::titleMedium);
    m_header->setFontWeight(700);
    m_header->setColor(MathsPalette::grey800());
    header->box()->addWidget(m_header, 1, Qt::AlignVCenter);

    auto *nextLabel = new AppText(QStringLiteral("Next Hint"), AppTextVariant::labelLarge);
    nextLabel->setFontWeight(700);
    nextLabel->setColor(MathsPalette::white());
    // The label lets taps pass through to the pressable container under it.
    nextLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *next = new AppPressedContainer(nextLabel, MathsPalette::orange());
    next->setShadowColor(MathsPalette::orange700());
    next->setRadius(12);
    next->setDepth(3);
    next->setPadding(QMarginsF(16, 8, 16, 8));
    next->setAccessibleName(QStringLiteral("Next Hint"));
    next->setObjectName(QStringLiteral("hintNextButton"));
    // Next only calls back. The count and the lines change later, when the owner calls
    // setHintsUsed.
    next->setOnTap([this] {
        if (m_onNextHint)
            m_onNextHint();
    });
    m_next = next;
    header->box()->addWidget(m_next, 0, Qt::AlignVCenter);
    // Closing only collapses the panel here; the count stays. A tap on the floating button reopens
    // it.
    m_close = newMathsCloseButton([this] {
        m_collapsed = true;
        refresh();
    });
    m_close->setObjectName(QStringLiteral("hintCloseButton"));
    header->box()->addWidget(m_close, 0, Qt::AlignVCenter);
    m_panel->box()->addWidget(header);

    m_lines = new ScaledBox(QBoxLayout::TopToBottom);
    m_lines->box()->setDesignSpacing(8);
    m_panel->box()->addWidget(m_lines);
    // New hint lines change the panel's height once they are laid out.
    followLayoutRequests(m_panel, LayoutAnswer::place | LayoutAnswer::nextTurn);
}

// The maximum is written as a literal 3 here, for example "Hints (2/3)".
QString HintSystemCard::headerText() const { return QStringLiteral("Hints (%1/3)").arg(m_hintsUsed); }

QString HintSystemCard::floatingLabel() const
{
    // Gives "Hint (-2 XP) (1/3)" once a hint is used, and keeps the trailing space at 0.
    QString label = QStringLiteral("Hint (-2 XP) ");
    if (m_hintsUsed > 0)
        label += QStringLiteral("(%1/3)").arg(m_hintsUsed);
    return label;
}

bool HintSystemCard::isPanelShown() const { return m_hintsUsed > 0 && !m_collapsed; }

bool HintSystemCard::isFloatingButtonShown() const { return !isPanelShown() && m_showFloatingButton; }

PressableWidget *HintSystemCard::floatingButton() const { return m_floating; }

double HintSystemCard::wobbleTurn() const
{
    if (!m_nudge)
        return 0;
    const double leg = double(wobbleLeg.count());
    const double t = double(m_wobble->elapsedMs());
    // This is a triangle over two legs. t = 0 gives −0.05 turn, t = 200 gives +0.05, and t = 300
    // gives f = 0.5, so 0.
    const double f = t < leg ? t / leg : (2 * leg - t) / leg;
    return 0.05 * (2 * f - 1);
}

QStringList HintSystemCard::shownHintLines() const
{
    QStringList lines;
    if (!isPanelShown())
        return lines;
    // Entries are QPointers, so a line whose widget is gone is skipped.
    for (int i = 0; i < m_hintTexts.size(); ++i)
        if (m_hintTexts[i])
            lines << QStringLiteral("%1. %2").arg(i + 1).arg(m_hintTexts[i]->text());
    return lines;
}

void HintSystemCard::setHintsUsed(int hintsUsed)
{
    // A repeated count returns here, so it neither restarts the idle wait nor refreshes.
    if (hintsUsed == m_hintsUsed)
        return;
    m_hintsUsed = hintsUsed;
    // Back at 0, the collapse is cleared, so the next first hint opens the panel.
    if (m_hintsUsed == 0)
        m_collapsed = false;
    resetIdleTimer();
    refresh();
}

void HintSystemCard::resetIdleTimer()
{
    // The nudge is cancelled outright, and the wait starts again from the full 15 s.
    if (m_idleTimer)
        m_idleTimer->stop();
    m_nudge = false;
    m_wobble->stop();
    if (m_idleTimer && m_hintsUsed < maxHints)
        m_idleTimer->start(nudgeDelay);
}

void HintSystemCard::onFloatingTap()
{
    // With hints already used, a tap reopens the panel instead of asking for another hint.
    if (m_hintsUsed > 0) {
        m_collapsed = false;
        refresh();
        return;
    }
    if (m_onNextHint)
        m_onNextHint();
}

void HintSystemCard::refresh()
{
    m_header->setText(headerText());
    // Next shows until all three hints are used, and only then does the close button appear.
    m_next->setVisible(m_hintsUsed < maxHints);
    m_close->setVisible(m_hintsUsed >= maxHints);
    // One line per revealed hint; a new line fades in.
    const int shown = qBound(0, m_hintsUsed, int(m_hints.size()));
    while (m_hintTexts.size() > shown) {
        // Rows are removed from the end when the count drops; deleting the row takes its number
        // and text with it.
        if (QPointer<AppText> text = m_hintTexts.takeLast())
            delete text->parentWidget();
        m_hintFades.takeLast()->deleteLater();
    }
    while (m_hintTexts.size() < shown) {
        const int i = int(m_hintTexts.size());
        auto *row = new ScaledBox(QBoxLayout::LeftToRight);
        row->box()->setDesignSpacing(8);
        auto *number = new AppText(QStringLiteral("%1.").arg(i + 1), AppTextVariant::bodyLarge);
        number->setFontWeight(700);
        number->setColor(MathsPalette::grey600());
        row->box()->addWidget(number, 0, Qt::AlignTop);
        auto *text = new AppText(m_hints[i], AppTextVariant::bodyLarge);
        text->setColor(MathsPalette::grey800());
        auto *effect = new QGraphicsOpacityEffect(text);
        text->setGraphicsEffect(effect);
        auto *fade = new ClockAnimation(m_motion, hintFade, text);
        connect(fade, &ClockAnimation::frameTicked, effect, [effect, fade] { effect->setOpacity(fade->progress()); });
        row->box()->addWidget(text, 1);
        m_lines->box()->addWidget(row);
        m_hintTexts.append(text);
        m_hintFades.append(fade);
        fade->start();
        // The effect starts fully opaque, so the opacity is set at once to keep the new line from
        // flashing before the first frame.
        effect->setOpacity(fade->progress());
    }
    // Sizes cached before the lines changed would keep the panel at its old height.
    m_lines->box()->invalidate();
    m_panel->box()->invalidate();
    const bool panelShown = isPanelShown();
    m_panel->setVisible(panelShown);
    // The slide plays only on the change from hidden to shown, so adding lines to an open panel
    // does not replay it.
    if (panelShown && !m_panelWasShown)
        m_slide->start();
    m_panelWasShown = panelShown;
    m_floating->setVisible(isFloatingButtonShown());
    // The label is kept current even while hidden, so the button's size is right when it next
    // shows.
    m_floating->setLabel(floatingLabel());
    m_floating->update();
    placeChildren();
}

int HintSystemCard::panelWidth() const
{
    // The width is the card width less 16 on each side, plus 12 of shadow room on each side,
    // capped at 724. A 400-wide card gives 392; an 800-wide card gives 724.
    return qMin(width() - 2 * px(16) + 2 * px(12), px(700 + 24));
}

int HintSystemCard::panelHeight(int width) const
{
    QLayout *layout = m_panel->box();
    // Height-for-width is preferred, because wrapped hint text grows as the width narrows.
    return layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
}

int HintSystemCard::panelReach() const
{
    // The panel's bottom edge sits 16 in from the card's, less its 12 of shadow room.
    return m_panel->isHidden() ? 0 : panelHeight(panelWidth()) + px(16) - px(12);
}

void HintSystemCard::placeChildren()
{
    QRegion mask;
    if (!m_panel->isHidden()) {
        const int margin = px(16);
        const int w = panelWidth();
        const int h = panelHeight(w);
        // The panel starts h + 16 below its rest and eases up. For example, with h = 200 at
        // progress 0.5, it sits (1 − 0.9375) × 216 = 13.5 below.
        const double slide = (1.0 - easeOutQuart(m_slide->progress())) * (h + margin);
        // At rest the rect's bottom is at height − 4, so the drawn card, inset 12, ends 16 above
        // the card's bottom.
        const QRect r((width() - w) / 2, height() - margin + px(12) - h + int(slide), w, h);
        m_panel->setGeometry(r);
        mask += r;
    }
    if (!m_floating->isHidden()) {
        const QSize s = m_floating->sizeHint();
        // The margin less room puts the pill itself 24 from the right and bottom edges.
        const int margin = px(24) - m_floating->room();
        const QRect r(width() - margin - s.width(), height() - margin - s.height(), s.width(), s.height());
        m_floating->setGeometry(r);
        mask += r;
    }
    // Only what is drawn takes the pointer; the view below keeps the rest (an empty mask would mean all of it).
    setMask(mask.isEmpty() ? QRegion(-1, -1, 1, 1) : mask);
}

