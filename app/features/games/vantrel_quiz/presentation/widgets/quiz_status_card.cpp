/*
 * Shows the weekly quiz's status in one card whose content is swapped out. The card starts with a
 * spinner, and showModel rebuilds it as a badge, title, body, optional pill and start button. Each
 * swap detaches the old content and hands it to discardWidget before the new content goes in. The
 * model's kind chooses the badge symbol and the pill's dot and colour, its tint chooses the badge
 * colour, and buttonEnabled decides whether the button is green and calls onStart or is grey and
 * does nothing.
 */
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_status_card.h"

#include "app/features/games/vantrel_quiz/presentation/theme/quiz_palette.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_pill.h"
#include "app/shared/widgets/animations/circular_progress.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/layout/widget_disposal.h"
#include "app/shared/widgets/painting/round_icon_badge.h"
#include "app/shared/widgets/typography/app_text.h"


namespace {

// Falls back to the brand green after the switch for any value outside the listed tints.
QColor quizStatusTint(QuizStatusCardModel::Tint tint)
{
    switch (tint) {
    case QuizStatusCardModel::Tint::brandGreen: return QuizPalette::green();
    case QuizStatusCardModel::Tint::green: return AppColors::green();
    case QuizStatusCardModel::Tint::orange: return QuizPalette::orange();
    }
    return QuizPalette::green();
}

QString quizStatusIcon(QuizStatusCardModel::Kind kind)
{
    switch (kind) {
    case QuizStatusCardModel::Kind::open: return QStringLiteral("play_circle");
    case QuizStatusCardModel::Kind::done: return QStringLiteral("check_circle");
    case QuizStatusCardModel::Kind::resultsPending: return QStringLiteral("hourglass_top");
    // Not-open-yet and offline share the lock-clock symbol.
    case QuizStatusCardModel::Kind::notOpenYet:
    case QuizStatusCardModel::Kind::offline: return QStringLiteral("lock_clock");
    }
    return QStringLiteral("lock_clock");
}

} // namespace

QuizStatusCard::QuizStatusCard(bool tablet, std::function<void()> onStart, QWidget *parent)
    : ScaledBox(QBoxLayout::TopToBottom, parent), m_tablet(tablet), m_onStart(std::move(onStart))
{
    setObjectName(QStringLiteral("quizStatusCard"));
    // The card starts empty; its content is only ever set through setContent.
    m_card = new AppPressedContainer(nullptr, QuizPalette::card());
    m_card->setShadowColor(QuizPalette::lightGrey());
    m_card->setRadius(24);
    m_card->setPadding(tablet ? QMarginsF(32, 28, 32, 28) : QMarginsF(20, 20, 20, 20));
    m_card->setFocusPolicy(Qt::NoFocus);
    box()->addWidget(m_card);
    // The constructor ends on the spinner, so the card has content before any model arrives.
    showSpinner();
}

void QuizStatusCard::setContent(QWidget *content)
{
    if (QWidget *old = m_card->child()) {
        // Unparenting first takes the old content out of the card at once, before discardWidget
        // receives it.
        old->setParent(nullptr);
        discardWidget(old);
    }
    m_card->setChild(content);
    // updateGeometry lets the layout resize to the new content's size hints.
    updateGeometry();
}

void QuizStatusCard::showSpinner()
{
    m_spinning = true;
    // The spinner has no button, so the pointer to the old one, which leaves with the old content,
    // is cleared.
    m_button = nullptr;
    auto *holder = new ScaledBox(QBoxLayout::TopToBottom);
    // The spinner alone is small, so this minimum height of 300 or 220 scaled units gives the
    // loading card its height.
    holder->setMinimumHeight(px(m_tablet ? 300 : 220));
    holder->box()->addStretch(1);
    holder->box()->addWidget(new CircularProgress(40, 4, QuizPalette::green()), 0, Qt::AlignHCenter);
    holder->box()->addStretch(1);
    setContent(holder);
}

void QuizStatusCard::showModel(const QuizStatusCardModel &model)
{
    m_spinning = false;
    m_model = model;
    const QColor tint = quizStatusTint(model.tint);
    auto *column = new ScaledBox(QBoxLayout::TopToBottom);
    column->box()->setDesignSpacing(m_tablet ? 16 : 12);
    column->box()->addWidget(new RoundIconBadge(quizStatusIcon(model.kind), tint, m_tablet ? 120 : 80, m_tablet ? 60 : 40, 0.12), 0,
                             Qt::AlignHCenter);
    auto *title = new AppText(model.title, AppTextVariant::headlineSmall);
    title->setObjectName(QStringLiteral("quizStatusTitle"));
    title->setFontWeight(800);
    title->setColor(QuizPalette::navy());
    title->setTextAlign(Qt::AlignHCenter);
    column->box()->addWidget(title);
    auto *body = new AppText(model.body, AppTextVariant::bodyLarge);
    body->setObjectName(QStringLiteral("quizStatusBody"));
    body->setColor(QuizPalette::grey());
    body->setTextAlign(Qt::AlignHCenter);
    column->box()->addWidget(body);
    if (model.pill) {
        // Only the offline kind gets an orange pill and every other kind's pill is green; only the
        // open kind has the leading dot.
        const bool warn = model.kind == QuizStatusCardModel::Kind::offline;
        column->box()->addWidget(new QuizPill(*model.pill,
                                              QuizPillLook{model.kind == QuizStatusCardModel::Kind::open ? QStringLiteral("circle") : QString(),
                                                           10, AppTextVariant::labelLarge, std::nullopt,
                                                           warn ? QuizPalette::orange() : QuizPalette::green(), 0.12,
                                                           QMarginsF(14, 6, 14, 6), QStringLiteral("quizStatusPill")}),
                                 0, Qt::AlignHCenter);
    }
    auto *label = new AppText(model.button, AppTextVariant::titleMedium);
    label->setFontWeight(800);
    label->setFontSize(m_tablet ? 22 : 16);
    label->setColor(model.buttonEnabled ? AppColors::white() : AppColors::grey500());
    label->setTextAlign(Qt::AlignHCenter);
    // The label ignores the mouse so presses reach the button container beneath it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_button = new AppPressedContainer(label, model.buttonEnabled ? QuizPalette::green() : AppColors::grey200());
    m_button->setObjectName(QStringLiteral("quizStartButton"));
    m_button->setAccessibleName(model.button);
    m_button->setShadowColor(model.buttonEnabled ? QuizPalette::greenEdge() : AppColors::grey400());
    m_button->setPadding(QMarginsF(16, 16, 16, 16));
    if (model.buttonEnabled) {
        m_button->setEnableHover(true);
        // m_onStart is checked on each tap, so an empty callback leaves the button doing nothing.
        m_button->setOnTap([this] {
            if (m_onStart)
                m_onStart();
        });
    } else {
        m_button->setOnTap(nullptr); // a button that is off this week, not a card
    }
    column->box()->addDesignSpacing(8);
    column->box()->addWidget(m_button);
    setContent(column);
}
