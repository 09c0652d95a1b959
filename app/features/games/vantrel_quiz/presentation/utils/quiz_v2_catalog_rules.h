#pragma once

#include "app/features/games/vantrel_quiz/domain/models/quiz_v2_models.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_card_action.h"

#include <QDateTime>

#include <functional>

// The catalogue's rules that need no widget: a card's action, the countdown text and the grid's measures.
namespace QuizV2CatalogRules {

// What each kind of card action runs; the catalogue screen fills them in.
struct Handlers {
    std::function<void(const QuizV2CatalogItem &)> seeResult;
    std::function<void(const QuizV2CatalogItem &)> leaderboard;
    std::function<void(const QuizV2CatalogItem &)> open;
};

// The card's action: "See result" for an unfinished attempt of a closed competition, "Leaderboard" once done
// or closed, a disabled "Opens in …" before the start, else "Resume" or "Start Quiz". The primary actions are
// disabled while the controller loads.
QuizV2CardAction actionFor(const QuizV2CatalogItem &item, bool isLoading, const QDateTime &now, const Handlers &handlers);

// "2d 5h", "3h 20m", "12m"; never less than "1m", also once the start has passed.
QString formatCountdown(const QDateTime &startAt, const QDateTime &now);

struct GridLayout {
    double sideMargin = 0;
    double contentWidth = 0;
    int columns = 1;
    double cardWidth = 0;
    bool operator==(const GridLayout &) const = default;
};
// The grid's measures for `cards` cards in `available` width; `tablet` is a window at least 600 wide.
GridLayout gridLayout(double available, int cards, bool tablet);

} // namespace QuizV2CatalogRules
