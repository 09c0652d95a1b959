/*
 * Shows the competitions card only for a user whose row names an institution, and keeps its room
 * while a pupil's row is still loading. follow() reacts to the local user provider. Once an
 * institution is known, it subscribes to whichever quiz controller the provider holds and rebuilds
 * the card only when the count of live, unattempted competitions changes. scheduleCheck() loads an
 * empty catalog on a later event-loop turn. contentKnownChanged is emitted whenever isContentKnown
 * may have changed.
 */
#include "app/features/home/presentation/widgets/competitions_card.h"

#include "app/core/utils/guarded_zone.h"
#include "app/core/config/asset_images.h"
#include "app/core/providers/progress_providers.h"
#include "app/core/providers/session_providers.h"
#include "app/features/games/vantrel_quiz/presentation/controllers/quiz_v2_controller.h"
#include "app/features/home/domain/services/home_texts.h"
#include "app/features/home/presentation/widgets/home_palette.h"
#include "app/shared/widgets/layout/widget_disposal.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/images/asset_image.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/layout/tinted_box.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPointer>

namespace {

// Design-unit space kept under the card; it is counted in this widget's own height, so it
// disappears along with the card.
constexpr double gapBelow = 24;

// Yields the institution only when the async row has data, a user and a name that is not blank
// after trimming; e.g. a name of only spaces yields nullopt and hides the card.
std::optional<QString> institutionOf(const AsyncValue<std::optional<AuthUser>> &user)
{
    if (!user.hasData() || !user.value() || !user.value()->institutionName || user.value()->institutionName->trimmed().isEmpty())
        return std::nullopt;
    return user.value()->institutionName;
}

} // namespace

CompetitionsCard::CompetitionsCard(ProviderContainer &container, std::function<void()> onOpen, QWidget *parent)
    : ScaledWidget(parent), m_container(container), m_onOpen(std::move(onOpen))
{
    // Any change to the users row reruns follow(); the direct call below makes the first frame
    // reflect the current row.
    m_userSubscription = m_container.listen<AsyncValue<std::optional<AuthUser>>>(localUserProvider, [this](const auto &) { follow(); });
    follow();
}

void CompetitionsCard::follow()
{
    const AsyncValue<std::optional<AuthUser>> row = m_container.read(localUserProvider);
    const std::optional<QString> institution = institutionOf(row);
    // A pupil's users row still on its way (a restored start): the card will come, so it keeps its room from the
    // first frame, its face drawn once the school is known.
    const bool awaiting = !institution && row.isLoading() && m_container.read(sessionStateProvider).isStudent;
    // Rebuilds only when the institution or the awaiting flag changes, or when no card exists yet;
    // e.g. a repeated notification naming the same school leaves the card untouched.
    const bool changed = institution != m_institution || awaiting != m_awaitingRow || !m_card;
    m_institution = institution;
    m_awaitingRow = awaiting;
    // While awaiting, this widget stays visible so its height is reserved, but rebuild hides the
    // card face itself.
    if (m_awaitingRow) {
        setVisible(true);
        if (changed)
            rebuild();
        emit contentKnownChanged();
        return;
    }
    // With no institution, the quiz subscription and the card are dropped and the widget
    // collapses; updateGeometry makes the layout ask for the now zero height.
    if (!m_institution) {
        m_catalogSubscription.cancel();
        discardWidget(m_card);
        m_card = nullptr;
        setVisible(false);
        updateGeometry();
        emit contentKnownChanged();
        return;
    }
    // Subscribes only when no subscription is active. The combined Subscription cancels the
    // provider listener and disconnects the current controller's signal in one call.
    if (!m_catalogSubscription.active()) {
        // A new signed-in user gets a new controller: the card follows the provider, not one object.
        Subscription controllers = m_container.listen<std::shared_ptr<QuizV2Controller>>(
            quizV2ControllerProvider, [this](const std::shared_ptr<QuizV2Controller> &quiz) { followQuiz(quiz); });
        m_catalogSubscription = Subscription([this, controllers = std::make_shared<Subscription>(std::move(controllers))]() {
            controllers->cancel();
            QObject::disconnect(m_quizConnection);
        });
        // The current controller is followed right away, as well as on later provider changes.
        followQuiz(m_container.read(quizV2ControllerProvider));
    }
    setVisible(true);
    if (changed)
        rebuild();
    // Posts a check that loads the catalog after this frame in case it was never fetched.
    scheduleCheck();
    emit contentKnownChanged();
}

bool CompetitionsCard::isContentKnown() const
{
    // Not known until the users row arrives; with no institution there is nothing to wait for.
    // Otherwise the quiz state must not be loading, and either the deferred check has run or a
    // catalog is already present.
    if (m_awaitingRow)
        return false;
    if (!m_institution)
        return true;
    const QuizV2State &state = m_container.read(quizV2ControllerProvider)->state();
    return !state.isLoading && (m_checkRan || !state.catalog.isEmpty());
}

int CompetitionsCard::liveCountOf(const QuizV2State &state)
{
    // Counts competitions that are active and not yet attempted; e.g. three active items, one of
    // them attempted, give 2.
    int live = 0;
    for (const QuizV2CatalogItem &item : state.catalog)
        live += item.status == QuizV2Status::active && !item.hasAttempted ? 1 : 0;
    return live;
}

void CompetitionsCard::followQuiz(const std::shared_ptr<QuizV2Controller> &quiz)
{
    // Cuts the signal from any previous controller first, so a replaced controller can no longer
    // touch the card.
    QObject::disconnect(m_quizConnection);
    // Only the live count matters here: other changes of the competitions' state leave the card alone.
    const auto update = [this](const QuizV2State &state) {
        const int live = liveCountOf(state);
        if (live == m_liveCount)
            return;
        m_liveCount = live;
        if (m_card)
            rebuild();
    };
    // The weak pointer means the connection does not own the controller. contentKnownChanged is
    // emitted even when the live count is unchanged, because loading may have ended.
    m_quizConnection = QObject::connect(quiz.get(), &NotifierBase::stateChanged, this,
                                        [this, update, weak = std::weak_ptr<QuizV2Controller>(quiz)] {
                                            if (const auto q = weak.lock())
                                                update(q->state());
                                            emit contentKnownChanged();
                                        });
    // Brings the count up to date with the controller's present state immediately.
    update(quiz->state());
}

void CompetitionsCard::scheduleCheck()
{
    // Only one check is posted, because the flag is not cleared here; later follow() calls do not
    // repeat the catalog load.
    if (m_checkScheduled)
        return;
    m_checkScheduled = true;
    // After the present frame, and only if the card is still there.
    QPointer<CompetitionsCard> self(this);
    QMetaObject::invokeMethod(this, [self] {
        // By the time the queued call runs, the card may be gone or the institution cleared.
        if (!self || !self->m_institution)
            return;
        const std::shared_ptr<QuizV2Controller> quiz = self->m_container.read(quizV2ControllerProvider);
        // Starts a load only when the catalog is empty and not already loading, handing the
        // returned task to spawnGuarded.
        if (quiz->state().catalog.isEmpty() && !quiz->state().isLoading)
            spawnGuarded(quiz->loadCatalog());
        if (self) {
            // Marks the check done even when no load was needed, which lets isContentKnown treat
            // an empty catalog as known.
            self->m_checkRan = true;
            emit self->contentKnownChanged();
        }
    }, Qt::QueuedConnection);
}

QString CompetitionsCard::badgeText() const { return HomeTexts::liveBadge(m_liveCount); }

void CompetitionsCard::rebuild()
{
    // The old card goes first. m_badge is reassigned on both branches below, so it never refers
    // into the discarded card.
    discardWidget(m_card);
    auto *content = new ScaledBox(QBoxLayout::LeftToRight);
    auto *column = new ScaledBox;
    column->box()->setDesignSpacing(8);
    // The live badge appears only for at least one live competition; its text comes from
    // HomeTexts::liveBadge.
    if (m_liveCount > 0) {
        auto *badge = new TintedBox(HomePalette::liveRed(), TintedBox::kPill, QBoxLayout::LeftToRight);
        badge->box()->setDesignMargins(10, 4, 10, 4);
        badge->box()->setDesignSpacing(6);
        badge->box()->addWidget(new AppIcon(QStringLiteral("circle"), 8, Qt::white), 0, Qt::AlignVCenter);
        m_badge = new AppText(badgeText(), AppTextVariant::labelSmall);
        m_badge->setColor(Qt::white);
        m_badge->setFontWeight(800);
        badge->box()->addWidget(m_badge, 0, Qt::AlignVCenter);
        column->box()->addWidget(badge, 0, Qt::AlignLeft);
    } else {
        m_badge = nullptr;
    }
    auto *title = new AppText(QStringLiteral("Competitions"), AppTextVariant::headlineSmall);
    title->setColor(Qt::white);
    title->setFontWeight(800);
    column->box()->addWidget(title);
    // value_or covers the awaiting case, where no institution is known yet and the line is built
    // from an empty name.
    auto *line = new AppText(HomeTexts::competitionsLine(m_institution.value_or(QString())), AppTextVariant::bodyMedium);
    line->setColor(Qt::white);
    line->setMaxLines(2);
    line->setOverflow(AppTextOverflow::ellipsis);
    column->box()->addWidget(line);
    auto *chip = new TintedBox(Qt::white, TintedBox::kPill, QBoxLayout::LeftToRight);
    chip->box()->setDesignMargins(14, 6, 10, 6);
    chip->box()->setDesignSpacing(4);
    auto *play = new AppText(QStringLiteral("Play now"), AppTextVariant::labelLarge);
    play->setColor(HomePalette::indigo());
    play->setFontWeight(800);
    chip->box()->addWidget(play, 0, Qt::AlignVCenter);
    chip->box()->addWidget(new AppIcon(QStringLiteral("arrow_forward"), 18, HomePalette::indigo()), 0, Qt::AlignVCenter);
    column->box()->addWidget(chip, 0, Qt::AlignLeft);
    content->box()->addWidget(column, 1);
    content->box()->addWidget(new AssetImage(AssetImages::quiz, 110), 0, Qt::AlignVCenter);

    m_card = new AppPressedContainer(content, HomePalette::indigo(), this);
    m_card->setShadowColor(HomePalette::indigoEdge());
    m_card->setRadius(28);
    m_card->setPadding(QMarginsF(20, 16, 20, 16));
    m_card->setAccessibleName(QStringLiteral("Competitions"));
    m_card->setOnTap([this] {
        if (m_onOpen)
            m_onOpen();
    });
    // Fills the width and leaves gapBelow free underneath. The height is clamped at 0, so a widget
    // shorter than the gap gets no negative height.
    m_card->setGeometry(0, 0, width(), std::max(0, height() - px(gapBelow)));
    // While the row is awaited, the room stays but the face waits until the school is known.
    m_card->setVisible(!m_awaitingRow);
    updateGeometry();
}

int CompetitionsCard::heightForWidth(int width) const
{
    // Zero when there is nothing to show. Otherwise it is the card's height for this width, or its
    // size hint when that is negative, plus the gap; e.g. a 180 px card with a 24 px gap reports
    // 204.
    if (!m_card || (!m_institution && !m_awaitingRow))
        return 0;
    // The gap to the games below belongs to the card, so it goes with it.
    const int h = m_card->heightForWidth(width);
    return (h >= 0 ? h : m_card->sizeHint().height()) + px(gapBelow);
}

QSize CompetitionsCard::sizeHint() const
{
    // Follows the same rule as heightForWidth, using the card's size hint.
    return m_card && (m_institution || m_awaitingRow) ? m_card->sizeHint() + QSize(0, px(gapBelow)) : QSize(0, 0);
}

void CompetitionsCard::placeChildren()
{
    // Matches rebuild's geometry so that after a resize the gap stays under the card.
    if (m_card)
        m_card->setGeometry(0, 0, width(), std::max(0, height() - px(gapBelow)));
}
