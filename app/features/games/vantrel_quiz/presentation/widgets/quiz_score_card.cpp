/*
 * Builds the results headline card from a total and an accuracy percentage. tierFor picks the
 * label, colour and symbol shared by the badge and the tier text, and accuracyColor colours both
 * the accuracy figure and its progress bar. A present subtitle adds a ranking pill at the bottom
 * and is kept so subtitle() can report it. The tier label, points, accuracy text and bar are kept
 * in fields for the accessors, and every size switches on the tablet flag.
 */
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_score_card.h"

#include "app/features/games/vantrel_quiz/presentation/theme/quiz_palette.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_pill.h"
#include "app/shared/widgets/buttons/app_linear_progress_bar.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>

namespace {

// The tier's round badge: the tier colour at 12 % with a ring at 35 % around the symbol.
class QuizScoreCardBadge : public ScaledWidget {
public:
    // The badge keeps its own copy of the tier because it paints from it later.
    QuizScoreCardBadge(QuizTier tier, double diameter) : m_tier(std::move(tier)), m_diameter(diameter)
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return QSize(px(m_diameter), px(m_diameter)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double ring = pxf(3);
        // Insetting by half the pen width draws the 3-unit ring fully inside the widget instead of
        // letting its outer half be clipped.
        const QRectF r = QRectF(rect()).adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2);
        p.setPen(QPen(AppColors::withOpacity(m_tier.color, 0.35), ring));
        p.setBrush(AppColors::withOpacity(m_tier.color, 0.12));
        p.drawEllipse(r);
        // The symbol is half the inner circle's width and centred on it; a 76-unit badge with a
        // 3-unit ring gives 73 across and a symbol of about 36.5.
        const double icon = r.width() * 0.5;
        AppIcon::paint(p, QRectF(r.center().x() - icon / 2, r.center().y() - icon / 2, icon, icon), m_tier.icon, icon,
                       m_tier.color);
    }

private:
    QuizTier m_tier;
    double m_diameter;
};

} // namespace

QuizScoreCard::QuizScoreCard(int totalPoints, int accuracy, std::optional<QString> subtitle, bool tablet,
                             QWidget *parent)
    : ScaledBox(QBoxLayout::TopToBottom, parent), m_subtitle(std::move(subtitle))
{
    setObjectName(QStringLiteral("quizScoreCard"));
    const QuizTier tier = tierFor(accuracy);
    auto *column = new ScaledBox(QBoxLayout::TopToBottom);
    column->box()->setDesignSpacing(tablet ? 14 : 10);
    column->box()->addWidget(new QuizScoreCardBadge(tier, tablet ? 110 : 76), 0, Qt::AlignHCenter);
    m_tierLabel = new AppText(tier.label, AppTextVariant::titleLarge);
    m_tierLabel->setObjectName(QStringLiteral("quizTierLabel"));
    m_tierLabel->setColor(tier.color);
    m_tierLabel->setFontWeight(800);
    m_tierLabel->setTextAlign(Qt::AlignHCenter);
    column->box()->addWidget(m_tierLabel);
    m_points = new AppText(QString::number(totalPoints), AppTextVariant::displayLarge);
    m_points->setObjectName(QStringLiteral("quizTotalPoints"));
    m_points->setFontSize(tablet ? 120 : 72);
    m_points->setFontWeight(900);
    m_points->setLineHeight(1.1);
    m_points->setColor(QuizPalette::navy());
    m_points->setTextAlign(Qt::AlignHCenter);
    column->box()->addWidget(m_points);
    // The caption is spaced out letter by letter, so the accessible name gives screen readers the
    // plain words.
    auto *caption = new AppText(QStringLiteral("T O T A L   P O I N T S"), AppTextVariant::labelSmall);
    caption->setAccessibleName(QStringLiteral("TOTAL POINTS"));
    caption->setColor(QuizPalette::grey());
    caption->setTextAlign(Qt::AlignHCenter);
    column->box()->addWidget(caption);

    auto *row = new ScaledBox(QBoxLayout::LeftToRight);
    auto *accLabel = new AppText(QStringLiteral("Accuracy"), AppTextVariant::titleSmall);
    accLabel->setColor(QuizPalette::grey());
    // Stretch 1 on the label pushes the percentage to the right end of the row.
    row->box()->addWidget(accLabel, 1);
    m_accuracy = new AppText(QStringLiteral("%1%").arg(accuracy), AppTextVariant::titleSmall);
    m_accuracy->setObjectName(QStringLiteral("quizAccuracyValue"));
    m_accuracy->setFontWeight(700);
    m_accuracy->setColor(accuracyColor(accuracy));
    row->box()->addWidget(m_accuracy);
    column->box()->addWidget(row);
    // Accuracy becomes a 0 to 1 fraction, so 75 gives 0.75 and a green bar.
    m_bar = new AppLinearProgressBar(accuracy / 100.0, accuracyColor(accuracy), tablet ? 12 : 10, QuizPalette::track());
    m_bar->setObjectName(QStringLiteral("quizAccuracyBar"));
    column->box()->addWidget(m_bar);
    // The pill sets its font size explicitly and uses a 10 % tint instead of the look's default 12
    // %.
    if (m_subtitle)
        column->box()->addWidget(new QuizPill(*m_subtitle, QuizPillLook{QStringLiteral("leaderboard"), tablet ? 22.0 : 18.0,
                                                              AppTextVariant::titleSmall, tablet ? 18.0 : 14.0,
                                                              QuizPalette::selection(), 0.10, QMarginsF(16, 8, 16, 8),
                                                              QStringLiteral("quizScorePill")}), 0, Qt::AlignHCenter);

    auto *card = new AppPressedContainer(column, QuizPalette::card());
    card->setShadowColor(QuizPalette::lightGrey());
    card->setRadius(24);
    card->setPadding(tablet ? QMarginsF(32, 28, 32, 28) : QMarginsF(20, 18, 20, 18));
    box()->addWidget(card);
}

QuizTier QuizScoreCard::tierFor(int accuracy)
{
    // The thresholds are tested from the top, so each accuracy takes the first band it reaches: 80
    // and up is gold, 60 to 79 silver, 40 to 59 bronze and below 40 the selection colour; 65 gives
    // "Great Job!".
    if (accuracy >= 80)
        return {QStringLiteral("Excellent!"), QuizPalette::gold(), QStringLiteral("emoji_events")};
    if (accuracy >= 60)
        return {QStringLiteral("Great Job!"), QuizPalette::silver(), QStringLiteral("military_tech")};
    if (accuracy >= 40)
        return {QStringLiteral("Good Effort!"), QuizPalette::bronze(), QStringLiteral("thumb_up")};
    return {QStringLiteral("Keep Practicing!"), QuizPalette::selection(), QStringLiteral("school")};
}

QColor QuizScoreCard::accuracyColor(int accuracy)
{
    // These bands differ from the tiers, so 65 earns a silver tier but an amber accuracy colour.
    if (accuracy >= 70)
        return QuizPalette::green();
    if (accuracy >= 45)
        return QuizPalette::amber();
    return QuizPalette::red();
}
