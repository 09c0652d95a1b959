/*
 * Builds one collapsible card for each past quiz attempt: a header with the week and date plus an
 * expand badge, and a hidden details block of four tinted badges for score, accuracy, correct
 * count and rank. The details start at zero maximum height and zero opacity. A tap on the card
 * calls toggle, which restarts a single animation between 0 and 1 whose value drives both the
 * opacity and the height cap. The rank badge starts at "..." and is rewritten later through
 * setRank, which formats an asynchronous leaderboard lookup with the static rankText helper.
 */
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_history_card.h"

#include "app/core/theme/app_curves.h"
#include "app/core/theme/app_motion.h"
#include "app/features/games/vantrel_quiz/domain/services/quiz_accuracy.h"
#include "app/features/games/vantrel_quiz/presentation/theme/quiz_palette.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/layout/tinted_box.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

namespace {

// A tinted badge: an icon, the label and the value in the badge's colour.
class QuizHistoryBadge : public TintedBox {
public:
    // The colour tints the icon, the value and the label (at 80%), while the fill is the rounded
    // box background with radius 12.
    QuizHistoryBadge(const QString &icon, const QString &label, const QString &value, QColor color, QColor fill)
        : TintedBox(fill, 12)
    {
        box()->setDesignMargins(12, 10, 12, 10);
        box()->setDesignSpacing(2);
        auto *top = new ScaledBox(QBoxLayout::LeftToRight);
        top->box()->setDesignSpacing(6);
        top->box()->addWidget(new AppIcon(icon, 16, color), 0, Qt::AlignVCenter);
        auto *l = new AppText(label, AppTextVariant::labelMedium);
        // The label is dimmed to 80% of the badge colour so the value underneath reads as the
        // stronger line.
        l->setColor(AppColors::withOpacity(color, 0.8));
        top->box()->addWidget(l, 1, Qt::AlignVCenter);
        box()->addWidget(top);
        m_value = new AppText(value, AppTextVariant::titleMedium);
        // All four badges give their value label this same object name.
        m_value->setObjectName(QStringLiteral("quizHistoryValue"));
        m_value->setFontWeight(800);
        m_value->setColor(color);
        box()->addWidget(m_value);
    }
    // Exposes the value label so the card can rewrite the rank text after construction.
    AppText *value() const { return m_value; }

private:
    AppText *m_value;
};

// The expand indicator on its small grey circle.
class QuizHistoryExpandBadge : public ScaledBox {
public:
    QuizHistoryExpandBadge() : ScaledBox(QBoxLayout::LeftToRight)
    {
        // Qt paints no background of its own, so the grey circle from paintEvent is the only
        // backdrop behind the icon.
        setAutoFillBackground(false);
        box()->setDesignMargins(4);
        m_icon = new AppIcon(QStringLiteral("expand_more"), 20, QuizPalette::grey());
        box()->addWidget(m_icon, 0, Qt::AlignCenter);
    }
    // The badge keeps no state of its own; the card passes its m_expanded flag after each toggle.
    void setExpanded(bool expanded) { m_icon->setName(expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more")); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::grey100());
        // The circle's diameter is the shorter side, centred on the longer one: a 40×28 widget
        // gets a 28 circle starting at x = 6.
        const double d = std::min(width(), height());
        p.drawEllipse(QRectF((width() - d) / 2, (height() - d) / 2, d, d));
    }

private:
    AppIcon *m_icon;
};

} // namespace

QString QuizHistoryCard::dateText(const std::optional<QDateTime> &submittedAt)
{
    // A missing time and an invalid one both give the same fallback text.
    if (!submittedAt || !submittedAt->isValid())
        return QStringLiteral("Unknown Date");
    const QDate d = submittedAt->date();
    // The year is printed as is, and month and day are padded to two digits, so month 3 and day 7
    // become "03" and "07".
    return QStringLiteral("%1-%2-%3").arg(d.year()).arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.day(), 2, 10, QLatin1Char('0'));
}

QStringList QuizHistoryCard::values(const QuizAttempt &a)
{
    // A missing correct count is treated as 0, both for the accuracy and in the "correct/total"
    // text.
    const qint64 correct = a.correctAnswers.value_or(0);
    // The guard keeps a zero or negative total away from the percentage helper. The list order is
    // score, accuracy, correct; for example, 7 correct of 10 gives "7/10" as the third value.
    const int accuracy = a.totalQuestions < 1 ? 0 : quizAccuracyPercent(static_cast<int>(correct), static_cast<int>(a.totalQuestions));
    return {QString::number(a.totalScore.value_or(0)), QStringLiteral("%1%").arg(accuracy),
            QStringLiteral("%1/%2").arg(correct).arg(a.totalQuestions)};
}

QString QuizHistoryCard::rankText(const AsyncValue<std::optional<vantrel_quiz::LeaderboardEntry>> &rank)
{
    // Loading is checked before error and error before value. A loaded result with no entry shows
    // "Pending", the same as no value at all.
    if (rank.isLoading())
        return QStringLiteral("...");
    if (rank.hasError())
        return QStringLiteral("Error");
    const auto entry = rank.valueOrNull();
    if (!entry || !*entry)
        return QStringLiteral("Pending");
    return QString::number((*entry)->rank);
}

// The animation is parented to the card, so it is deleted with it.
QuizHistoryCard::QuizHistoryCard(const QuizAttempt &attempt, bool tablet, QWidget *parent)
    : ScaledBox(QBoxLayout::TopToBottom, parent), m_weekId(attempt.weekId), m_anim(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("quizHistoryCard"));
    auto *column = new ScaledBox(QBoxLayout::TopToBottom);
    column->box()->setDesignSpacing(12);
    auto *header = new ScaledBox(QBoxLayout::LeftToRight);
    auto *titles = new ScaledBox(QBoxLayout::TopToBottom);
    auto *week = new AppText(QStringLiteral("Week ID: ") + attempt.weekId, AppTextVariant::titleMedium);
    week->setFontWeight(800);
    week->setColor(QuizPalette::navy());
    titles->box()->addWidget(week);
    auto *date = new AppText(dateText(attempt.submittedAt), AppTextVariant::bodyMedium);
    date->setObjectName(QStringLiteral("quizHistoryDate"));
    date->setColor(QuizPalette::grey());
    titles->box()->addWidget(date);
    header->box()->addWidget(titles, 1, Qt::AlignVCenter);
    auto *indicator = new QuizHistoryExpandBadge;
    // The indicator is stored as a plain QWidget; toggle casts it back to the badge type to switch
    // its icon.
    m_indicator = indicator;
    header->box()->addWidget(indicator, 0, Qt::AlignVCenter);
    column->box()->addWidget(header);

    // The badges index these values in the order values() returns them: score, accuracy, correct.
    const QStringList v = values(attempt);
    auto *details = new ScaledBox(QBoxLayout::TopToBottom);
    details->box()->setDesignSpacing(10);
    auto *row1 = new ScaledBox(QBoxLayout::LeftToRight);
    row1->box()->setDesignSpacing(10);
    row1->box()->addWidget(new QuizHistoryBadge(QStringLiteral("star"), QStringLiteral("Score"), v[0], AppColors::amber700(),
                                                AppColors::amber50()), 1);
    row1->box()->addWidget(new QuizHistoryBadge(QStringLiteral("gps_fixed"), QStringLiteral("Accuracy"), v[1],
                                                QuizPalette::historyBlue(),
                                                AppColors::withOpacity(QuizPalette::historyBlue(), 0.1)), 1);
    auto *row2 = new ScaledBox(QBoxLayout::LeftToRight);
    row2->box()->setDesignSpacing(10);
    row2->box()->addWidget(new QuizHistoryBadge(QStringLiteral("check_circle"), QStringLiteral("Correct"), v[2],
                                                QuizPalette::green(), AppColors::withOpacity(QuizPalette::green(), 0.1)), 1);
    // The rank starts with the same text rankText shows while loading, until setRank is called.
    auto *rankBadge = new QuizHistoryBadge(QStringLiteral("emoji_events"), QStringLiteral("Rank"), QStringLiteral("..."),
                                           QuizPalette::purple(), AppColors::withOpacity(QuizPalette::purple(), 0.1));
    m_rank = rankBadge->value();
    m_rank->setObjectName(QStringLiteral("quizHistoryRank"));
    row2->box()->addWidget(rankBadge, 1);
    details->box()->addWidget(row1);
    details->box()->addWidget(row2);
    // A zero height cap and zero opacity keep the details hidden, which matches m_expanded
    // starting false.
    m_details = details;
    m_details->setMaximumHeight(0);
    auto *effect = new QGraphicsOpacityEffect(m_details);
    effect->setOpacity(0);
    m_details->setGraphicsEffect(effect);
    column->box()->addWidget(m_details);

    m_card = new AppPressedContainer(column, QuizPalette::card());
    m_card->setShadowColor(QuizPalette::lightGrey());
    m_card->setRadius(20);
    m_card->setPadding(tablet ? QMarginsF(24, 20, 24, 20) : QMarginsF(16, 14, 16, 14));
    m_card->setAccessibleName(QStringLiteral("Week ID: ") + attempt.weekId);
    // The whole card is the tap target for expanding and collapsing.
    m_card->setOnTap([this] { toggle(); });
    box()->addWidget(m_card);

    m_anim->setEasingCurve(AppCurves::easeOutCubic());
    // Each frame sets opacity to t and caps the height at t times the preferred height; for
    // example, a height of 120 at t = 0.5 is capped at 60. At t = 1 the cap is lifted entirely, so
    // the open details are not held to the height measured during the animation.
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this, effect](const QVariant &value) {
        const double t = value.toDouble();
        effect->setOpacity(t);
        m_details->setMaximumHeight(t >= 1 ? QWIDGETSIZE_MAX : qRound(t * m_details->sizeHint().height()));
    });
}

void QuizHistoryCard::toggle()
{
    // The state flips first, so the indicator icon and the animation direction both follow the new
    // value.
    m_expanded = !m_expanded;
    static_cast<QuizHistoryExpandBadge *>(m_indicator)->setExpanded(m_expanded);
    // Opening runs from 0 to 1 and closing from 1 to 0, with any running animation stopped first.
    m_anim->stop();
    m_anim->setStartValue(m_expanded ? 0.0 : 1.0);
    m_anim->setEndValue(m_expanded ? 1.0 : 0.0);
    // The duration is clamped to at least 1 ms, so the animation always has a positive length even
    // if the effective motion time is 0.
    m_anim->setDuration(std::max(1, AppMotion::effective(expandMs)));
    m_anim->start();
}

void QuizHistoryCard::expandAtOnce()
{
    // An open card is left alone, since toggle would collapse it.
    if (m_expanded)
        return;
    toggle();
    // Jumping to the end makes the animation emit its final value 1, so the details show at full
    // opacity with no height cap immediately.
    m_anim->setCurrentTime(m_anim->duration());
}

void QuizHistoryCard::setRank(const AsyncValue<std::optional<vantrel_quiz::LeaderboardEntry>> &rank)
{
    // Only the badge text changes; rankShown reads the same text back.
    m_rank->setText(rankText(rank));
}

QString QuizHistoryCard::rankShown() const { return m_rank->text(); }
