/*
 * Builds the streak card's data from an AsyncValue row. Played dates are parsed only when the row
 * has data, so loading and error rows count as having no played dates.
 */
#include "app/features/home/domain/services/streak_card_model.h"

#include "app/core/exceptions/app_exception.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/played_dates.h"
#include "app/core/services/streak_service.h"
#include "app/core/db/tables/daily_streak_data.h"

StreakCardModel streakCardModel(const AsyncValue<DailyStreakData> &row, const QDateTime &now)
{
    QStringList played;
    if (row.hasData()) {
        try {
            played = PlayedDates::parse(row.value().playedDates);
        } catch (const FormatException &error) {
            AppLogger::w(QStringLiteral("Streak card: unreadable played dates, showing 0: ") + error.message());
        }
    }
    // The streak and the week use the same played list and the same local date.
    return StreakCardModel{StreakService::computeCurrentStreak(played, now.toLocalTime().date()), streakWeek(now, played)};
}
