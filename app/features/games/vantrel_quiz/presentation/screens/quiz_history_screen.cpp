/*
 * Builds the past-results list. A header sits above a scroll area whose centred column first shows
 * a spinner, then either one card per stored attempt or a single centred message. Attempt rows
 * come from a database watch subscription, and each emission clears the column and rebuilds it,
 * keeping the weeks that were expanded. Each card's rank comes from a per-attempt provider: it is
 * read once when the card is built and kept current by a subscription that the next rebuild drops.
 * A zero-delay timer asks the sync manager for a sync once construction has returned.
 */
#include "app/features/games/vantrel_quiz/presentation/screens/quiz_history_screen.h"

#include "app/core/db/app_database.h"
#include "app/core/db/daos/quiz_dao.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/provider_container.h"
#include "app/core/providers/sync_providers.h"
#include "app/core/sync/cloud_sync_manager.h"
#include "app/core/theme/app_theme.h"
#include "app/core/utils/guarded_zone.h"
#include "app/features/games/vantrel_quiz/presentation/providers/quiz_history_providers.h"
#include "app/features/games/vantrel_quiz/presentation/theme/quiz_palette.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_history_card.h"
#include "app/platform/timer_factory.h"
#include "app/shared/widgets/animations/circular_progress.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/navigation/app_header.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>
#include <QSet>
#include <QScrollArea>
#include <QVBoxLayout>

QuizHistoryScreen::QuizHistoryScreen(ProviderContainer &container, QWidget *parent)
    : ScaledWidget(parent), m_container(container), m_header(new AppHeader(QStringLiteral("Past Results"))),
      m_scroll(new QScrollArea), m_column(new ScaledBox(QBoxLayout::TopToBottom))
{
    setObjectName(QStringLiteral("quizHistoryScreen"));
    m_header->titleView()->setFontFamily(QStringLiteral("din_rounded"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_header);
    // The column has two stretches of weight 1 beside it against its own 100, so it takes nearly
    // all the width up to its 700-design-pixel cap. On wider windows the stretches take the rest
    // and keep the column centred.
    auto *holder = new ScaledBox(QBoxLayout::LeftToRight);
    holder->setAutoFillBackground(false);
    holder->box()->addStretch(1);
    holder->box()->addWidget(m_column, 100);
    holder->box()->addStretch(1);
    m_column->setMaximumWidth(px(700));
    m_column->box()->setDesignMargins(16, 8, 16, 24);
    m_scroll->setWidget(holder);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_scroll, 1);

    // The column is still empty here, so this call only resets the message pointer. The spinner
    // between two stretches stays until the first rows or an error arrive, and m_waiting stays
    // true until then.
    clear();
    m_column->box()->addStretch(1);
    m_column->box()->addWidget(new CircularProgress(40, 4, QuizPalette::green()), 0, Qt::AlignHCenter);
    m_column->box()->addStretch(1);

    const std::shared_ptr<AppDatabase> db = container.read(databaseProvider);
    // Every emission replaces the whole column. An error emission shows a message instead of
    // cards.
    m_rows = db->quizDao().watchAttemptsNewestFirst().listen(
        [this](const QList<QuizAttempt> &rows) { showRows(rows); },
        [this](const StreamError &) { showMessage(QStringLiteral("Error loading history")); });
    // After the first frame: replayed offline attempts then change their rows, which the list shows.
    std::weak_ptr<CloudSyncManager> sync = container.read(cloudSyncManagerProvider);
    // The lambda holds only a weak reference, so if the sync manager no longer exists when the
    // timer fires, no sync is asked for. The task triggerSync returns is handed to spawnGuarded.
    container.read(timerFactoryProvider)->singleShot(std::chrono::milliseconds(0), this, [sync] {
        if (auto manager = sync.lock())
            spawnGuarded(manager->triggerSync());
    });
}

void QuizHistoryScreen::clear()
{
    // The rank subscriptions are dropped before their cards leave the column, so no rank callback
    // is kept for a card being removed.
    m_rankSubscriptions.clear();
    m_message = nullptr;
    while (QLayoutItem *item = m_column->box()->takeAt(0)) {
        // deleteLater destroys the widgets only once control is back in the event loop. The layout
        // items, stretches included, are deleted at once.
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
}

void QuizHistoryScreen::showMessage(const QString &text)
{
    m_waiting = false;
    clear();
    m_message = new AppText(text, AppTextVariant::bodyLarge);
    m_message->setObjectName(QStringLiteral("quizHistoryMessage"));
    m_message->setColor(AppColors::grey800());
    m_message->setTextAlign(Qt::AlignHCenter);
    m_column->box()->addStretch(1);
    m_column->box()->addWidget(m_message);
    m_column->box()->addStretch(1);
}

void QuizHistoryScreen::showRows(const QList<QuizAttempt> &rows)
{
    // Going through showMessage also sets m_waiting to false, so an empty table ends the spinner
    // state too.
    if (rows.isEmpty()) {
        showMessage(QStringLiteral("No past attempts found. Start a quiz to see your history!"));
        return;
    }
    m_waiting = false;
    // Every write to the table rebuilds the list (the sync this screen asks for on opening is one): the weeks the
    // learner opened stay open.
    QSet<QString> open;
    // Expansion is read before clear() empties the column that cards() walks. It is keyed by
    // weekId, so a week's card reopens even if its row moved to another position.
    for (const QuizHistoryCard *card : cards())
        if (card->isExpanded())
            open.insert(card->weekId());
    clear();
    // The spacing is set before the cards are added: 24 design pixels between cards on a tablet,
    // 16 otherwise.
    const bool tablet = ResponsiveLayout::isTablet(this);
    m_column->box()->setDesignSpacing(tablet ? 24 : 16);
    for (const QuizAttempt &row : rows) {
        auto *card = new QuizHistoryCard(row, tablet);
        m_column->box()->addWidget(card);
        if (open.contains(row.weekId))
            card->expandAtOnce();
        // The QPointer turns null if the card is destroyed, so a rank value arriving after a
        // rebuild is dropped instead of reaching a deleted card.
        QPointer<QuizHistoryCard> target(card);
        m_rankSubscriptions.push_back(m_container.listen<AsyncValue<std::optional<vantrel_quiz::LeaderboardEntry>>>(
            quizAttemptRankProvider(row), [target](const AsyncValue<std::optional<vantrel_quiz::LeaderboardEntry>> &rank) {
                if (target)
                    target->setRank(rank);
            }));
        // Reading the current value right away lets the card show its rank without waiting for the
        // provider to change.
        card->setRank(m_container.read(quizAttemptRankProvider(row)));
    }
    // The trailing stretch keeps the cards at the top when they do not fill the viewport.
    m_column->box()->addStretch(1);
}

QList<QuizHistoryCard *> QuizHistoryScreen::cards() const
{
    QList<QuizHistoryCard *> out;
    // Only widgets that cast to QuizHistoryCard are collected. Stretches have no widget, and the
    // message widget fails the cast.
    for (int i = 0; i < m_column->box()->count(); ++i)
        if (auto *card = qobject_cast<QuizHistoryCard *>(m_column->box()->itemAt(i)->widget()))
            out << card;
    return out;
}

// The result is empty while the spinner or the cards are shown, because clear() and showRows reset
// m_message.
QString QuizHistoryScreen::message() const { return m_message ? m_message->text() : QString(); }

void QuizHistoryScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), theme().scaffoldBackgroundColor);
}
