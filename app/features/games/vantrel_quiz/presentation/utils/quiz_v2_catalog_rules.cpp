/*
 * Pure catalogue rules that depend only on their arguments. actionFor picks a card's button from
 * the item's status, its attempt and the loading flag. formatCountdown renders the time left until
 * a start. gridLayout derives margins, column count and card width from the available width.
 */
#include "app/features/games/vantrel_quiz/presentation/utils/quiz_v2_catalog_rules.h"

#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_palette.h"

#include <algorithm>
#include <limits>

namespace QuizV2CatalogRules {

// The order of checks matters. For example, a closed item with hasAttempted false and an attemptId
// gets "See result"; the same item without an attemptId falls through to the leaderboard.
QuizV2CardAction actionFor(const QuizV2CatalogItem &item, bool isLoading, const QDateTime &now, const Handlers &handlers)
{
    const bool over = item.status == QuizV2Status::gracePeriod || item.status == QuizV2Status::closed;
    // Each callback captures its own copy of the item, so it does not depend on the catalogue list
    // staying alive. An empty handler yields an empty function, which gives an action with no tap.
    const auto bind = [&item](const std::function<void(const QuizV2CatalogItem &)> &handler) -> std::function<void()> {
        if (!handler)
            return {};
        return [handler, item]() { handler(item); };
    };
    if (over && !item.hasAttempted && item.attemptId)
        return QuizV2CardAction::primary(QStringLiteral("See result"), isLoading ? std::function<void()>{} : bind(handlers.seeResult),
                                         QuizV2Palette::seeResultFace(), QuizV2Palette::seeResultEdge());
    // The leaderboard action stays live while loading, unlike the primary actions.
    if (item.hasAttempted || over)
        return QuizV2CardAction::secondary(bind(handlers.leaderboard));
    if (item.status == QuizV2Status::scheduled)
        return QuizV2CardAction::disabled(QStringLiteral("Opens in ") + formatCountdown(item.startAt, now));
    const std::function<void()> open = isLoading ? std::function<void()>{} : bind(handlers.open);
    if (item.canResume())
        return QuizV2CardAction::primary(QStringLiteral("Resume"), open, QuizV2Palette::resumeFace(), QuizV2Palette::resumeEdge());
    return QuizV2CardAction::primary(QStringLiteral("Start Quiz"), open, QuizV2Palette::startFace(), QuizV2Palette::startEdge());
}

QString formatCountdown(const QDateTime &startAt, const QDateTime &now)
{
    // secsTo is negative once the start has passed, so only the minutes branch is reached and max
    // turns it into "1m". For example, 192600 s gives days 2 and hours 53, and 53 % 24 = 5, so "2d
    // 5h".
    const qint64 seconds = now.secsTo(startAt);
    const qint64 days = seconds / 86400;
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60;
    if (days >= 1)
        return QStringLiteral("%1d %2h").arg(days).arg(hours % 24);
    if (hours >= 1)
        return QStringLiteral("%1h %2m").arg(hours).arg(minutes % 60);
    return QStringLiteral("%1m").arg(std::max<qint64>(minutes, 1));
}

GridLayout gridLayout(double available, int cards, bool tablet)
{
    const bool single = cards == 1;
    GridLayout layout;
    // One card gets 48 on a tablet or 20 on a phone. Several cards get 40 once the available width
    // reaches 700.
    layout.sideMargin = single ? (tablet ? 48 : 20) : (available >= 700 ? 40 : 20);
    const double largest = !single ? 1100 : (tablet ? 700 : std::numeric_limits<double>::max());
    // The cap is 1100 for several cards, 700 for one card on a tablet, and none for one card on a
    // phone. The clamp at 0 keeps very narrow widths from going negative.
    layout.contentWidth = std::clamp(available - 2 * layout.sideMargin, 0.0, largest);
    layout.columns = !single && layout.contentWidth >= 760 ? 2 : 1;
    // The gap between columns is 20. For example, available 900 with 3 cards gives margin 40,
    // content 820, 2 columns, and cards (820−20)/2 = 400.
    layout.cardWidth = (layout.contentWidth - (layout.columns - 1) * 20) / layout.columns;
    return layout;
}

} // namespace QuizV2CatalogRules
