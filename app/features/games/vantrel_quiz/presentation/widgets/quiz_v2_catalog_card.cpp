/*
 * Builds one catalogue card from a QuizV2CatalogItem and a QuizV2CardAction. The constructor lays
 * out, top to bottom: a top row, an optional description, a stretch, and a bottom row. The top row
 * holds the audience badge, the title over an audience and duration line, and the status pill. The
 * bottom row holds a score line for attempted items and the action button. Colours, icons and
 * labels come from the item's audience type and status through the lookup helpers. paintEvent
 * draws the white face and a tinted shadow behind the children. setCardWidth fixes the width, so
 * sizeHint can report the height the layout needs at that width.
 */
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_catalog_card.h"

#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_palette.h"
#include "app/shared/widgets/accessibility/kit_accessibility.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/layout/tinted_box.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Maps the audience type to an icon name. A value outside the four listed enumerators falls
// through to the globe icon.
QString catalogCardIcon(QuizV2AudienceType type)
{
    switch (type) {
    case QuizV2AudienceType::global: return QStringLiteral("public");
    case QuizV2AudienceType::institutionOnly: return QStringLiteral("school");
    case QuizV2AudienceType::multiInstitution: return QStringLiteral("emoji_events");
    case QuizV2AudienceType::accessCode: return QStringLiteral("lock");
    }
    return QStringLiteral("public");
}

struct CatalogCardPill {
    QString text;
    QColor ink;
    QColor back;
};

// A status outside the four cases gives an empty text and default-constructed colours.
CatalogCardPill catalogCardPill(QuizV2Status status)
{
    switch (status) {
    case QuizV2Status::scheduled: return {QStringLiteral("UPCOMING"), QuizV2Palette::upcomingText(), QuizV2Palette::upcomingBack()};
    case QuizV2Status::active: return {QStringLiteral("ACTIVE"), QuizV2Palette::activeText(), QuizV2Palette::activeBack()};
    case QuizV2Status::gracePeriod: return {QStringLiteral("GRACE PERIOD"), QuizV2Palette::graceText(), QuizV2Palette::graceBack()};
    case QuizV2Status::closed: return {QStringLiteral("CLOSED"), QuizV2Palette::closedText(), QuizV2Palette::closedBack()};
    }
    return {};
}

// The 7 × 7 dot before the status text.
class CatalogCardDot : public ScaledWidget {
public:
    // Fixed to 7 × 7 scaled pixels. paintEvent fills the whole rect with an ellipse, so the dot is
    // a circle.
    explicit CatalogCardDot(QColor color) : m_color(color) { setFixedSize(px(7), px(7)); }
    QSize sizeHint() const override { return QSize(px(7), px(7)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(QRectF(rect()));
    }

private:
    QColor m_color;
};

} // namespace

// Values outside the listed enumerators give an empty label from this function, but teal from
// audienceColor.
QString QuizV2CatalogCard::audienceLabel(QuizV2AudienceType type)
{
    switch (type) {
    case QuizV2AudienceType::global: return QStringLiteral("Global");
    case QuizV2AudienceType::institutionOnly: return QStringLiteral("School Exclusive");
    case QuizV2AudienceType::multiInstitution: return QStringLiteral("Tournament");
    case QuizV2AudienceType::accessCode: return QStringLiteral("Private Access");
    }
    return {};
}

QColor QuizV2CatalogCard::audienceColor(QuizV2AudienceType type)
{
    switch (type) {
    case QuizV2AudienceType::global: return QuizV2Palette::globalTeal();
    case QuizV2AudienceType::institutionOnly: return QuizV2Palette::schoolBlue();
    case QuizV2AudienceType::multiInstitution: return QuizV2Palette::tournamentViolet();
    case QuizV2AudienceType::accessCode: return QuizV2Palette::privateOrange();
    }
    return QuizV2Palette::globalTeal();
}

QuizV2CatalogCard::QuizV2CatalogCard(const QuizV2CatalogItem &item, const QuizV2CardAction &action, QWidget *parent)
    : ScaledBox(QBoxLayout::TopToBottom, parent), m_item(item)
{
    setObjectName(QStringLiteral("quizV2CatalogCard"));
    setAutoFillBackground(false);
    // Every card has the same buttons: the card is the group that says which competition they act on.
    KitAccessibility::setRole(this, QAccessible::Grouping);
    setAccessibleName(item.title);
    box()->setDesignMargins(20);
    box()->setDesignSpacing(14);
    // A single tint drives the badge back, the icon, the audience line and the shadow in
    // paintEvent.
    const QColor tint = audienceColor(item.type);

    auto *top = new ScaledBox(QBoxLayout::LeftToRight);
    top->setAutoFillBackground(false);
    top->box()->setDesignSpacing(12);
    // The badge back is the tint at alpha 0x1F, about 12% opacity, with a corner radius of 14.
    auto *badge = new TintedBox(QColor(tint.red(), tint.green(), tint.blue(), 0x1F), 14, QBoxLayout::LeftToRight);
    badge->box()->setDesignMargins(10);
    badge->box()->addWidget(new AppIcon(catalogCardIcon(item.type), 24, tint));
    top->box()->addWidget(badge, 0, Qt::AlignTop);
    auto *titles = new ScaledBox(QBoxLayout::TopToBottom);
    titles->setAutoFillBackground(false);
    titles->box()->setDesignSpacing(4);
    auto *title = new AppText(item.title, AppTextVariant::titleMedium);
    title->setFontWeight(700);
    title->setMaxLines(2);
    KitAccessibility::hide(title); // the card is read by this name
    titles->box()->addWidget(title);
    // Produces, for example, "Tournament  •  30 min" for a multi-institution item lasting 30
    // minutes.
    auto *audience = new AppText(audienceLabel(item.type) + QStringLiteral("  •  ") + QString::number(item.durationMinutes) +
                                     QStringLiteral(" min"),
                                 AppTextVariant::bodySmall);
    audience->setColor(tint);
    audience->setFontWeight(600);
    titles->box()->addWidget(audience);
    top->box()->addWidget(titles, 1);
    const CatalogCardPill pill = catalogCardPill(item.status);
    // The pill has fully rounded ends. It holds a dot and the status text in the same ink colour.
    auto *pillBox = new TintedBox(pill.back, TintedBox::kPill, QBoxLayout::LeftToRight);
    pillBox->box()->setDesignMargins(10, 5, 10, 5);
    pillBox->box()->setDesignSpacing(6);
    pillBox->box()->addWidget(new CatalogCardDot(pill.ink), 0, Qt::AlignVCenter);
    // Kept in m_status so statusText can read the shown label back.
    m_status = new AppText(pill.text, AppTextVariant::labelSmall);
    m_status->setColor(pill.ink);
    m_status->setFontWeight(700);
    pillBox->box()->addWidget(m_status);
    top->box()->addWidget(pillBox, 0, Qt::AlignTop);
    box()->addWidget(top);

    // The description is shown only when present and not blank, so whitespace-only text adds no
    // empty gap.
    if (item.description && !item.description->trimmed().isEmpty()) {
        auto *description = new AppText(*item.description, AppTextVariant::bodyMedium);
        description->setColor(QuizV2Palette::slate());
        description->setMaxLines(3);
        box()->addWidget(description);
    }
    // This stretch takes any height beyond what the content needs and pushes the bottom row to the
    // card's foot.
    box()->addStretch(1);

    auto *bottom = new ScaledBox(QBoxLayout::LeftToRight);
    bottom->setAutoFillBackground(false);
    bottom->box()->setDesignSpacing(8);
    // The score line appears only after an attempt. It reads "Score: N" when a score exists and
    // "Completed" otherwise. In every other case m_score stays null, which scoreText checks.
    if (item.hasAttempted) {
        bottom->box()->addWidget(new AppIcon(QStringLiteral("check_circle"), 20, QuizV2Palette::scoreIcon()), 0, Qt::AlignVCenter);
        m_score = new AppText(item.score ? QStringLiteral("Score: %1").arg(*item.score) : QStringLiteral("Completed"),
                              AppTextVariant::bodyMedium);
        m_score->setColor(QuizV2Palette::scoreText());
        m_score->setFontWeight(700);
        bottom->box()->addWidget(m_score, 0, Qt::AlignVCenter);
    }
    // This stretch sits between the score line and the button, keeping the button at the right
    // edge whether or not a score is shown.
    bottom->box()->addStretch(1);
    m_actionText = new AppText(action.label, AppTextVariant::labelLarge);
    m_actionText->setColor(action.text);
    m_actionText->setFontWeight(700);
    m_button = new AppPressedContainer(m_actionText, action.face);
    m_button->setObjectName(QStringLiteral("quizV2CardAction"));
    m_button->setShadowColor(action.edge);
    m_button->setRadius(16);
    m_button->setDepth(4);
    m_button->setPadding(QMarginsF(18, 10, 18, 10));
    m_button->setAccessibleName(action.label);
    // Every card offers the same label: the description says which competition this one acts on.
    m_button->setAccessibleDescription(item.title);
    // The tap handler is set only for an enabled action, and the button is disabled as well, so an
    // inert action gets neither a handler nor an enabled button.
    m_button->setOnTap(action.enabled() ? action.action : std::function<void()>());
    m_button->setEnabled(action.enabled());
    bottom->box()->addWidget(m_button);
    box()->addWidget(bottom);
}

// Fixes the card to the grid's width and asks the layout to recompute. sizeHint then reports that
// width.
void QuizV2CatalogCard::setCardWidth(int width)
{
    m_cardWidth = width;
    setFixedWidth(width);
    updateGeometry();
}

// With no card width set, this returns the box's natural hint. Otherwise it returns the height the
// layout needs at m_cardWidth, never less than the natural height. A natural 200 × 180 card given
// width 320, whose layout needs 210, reports 320 × 210.
QSize QuizV2CatalogCard::sizeHint() const
{
    const QSize natural = ScaledBox::sizeHint();
    if (m_cardWidth <= 0)
        return natural;
    const int height = layout() && layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(m_cardWidth) : natural.height();
    return QSize(m_cardWidth, std::max(height, natural.height()));
}

// m_actionText and m_status are always created in the constructor, unlike m_score.
QString QuizV2CatalogCard::actionLabel() const { return m_actionText->text(); }
QString QuizV2CatalogCard::scoreText() const { return m_score ? m_score->text() : QString(); }
QString QuizV2CatalogCard::statusText() const { return m_status->text(); }

void QuizV2CatalogCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double radius = px(24);
    const QColor tint = audienceColor(m_item.type);
    // A soft shadow in the audience colour under the card.
    const QRectF face = QRectF(rect()).adjusted(px(2), px(2), -px(2), -px(6));
    // Draws three copies shifted down 3, 2 and 1 px, at alpha 8, 16 and 24. The layers overlap
    // more near the card, so the shadow darkens toward it. The white face and its border are then
    // drawn on top.
    for (int i = 3; i >= 1; --i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(tint.red(), tint.green(), tint.blue(), 8 * (4 - i)));
        p.drawRoundedRect(face.translated(0, px(i)), radius, radius);
    }
    p.setBrush(Qt::white);
    p.setPen(QPen(QuizV2Palette::cardBorder(), px(1)));
    p.drawRoundedRect(face, radius, radius);
}
