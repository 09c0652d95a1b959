/*
 * Turns a finished run's state into the result dialog's wording and next step. A run counts as won
 * only when its result message equals ZunoController::kSuccess. For a win, the section list then
 * decides whether the level ended a section or the whole game.
 */
#include "app/features/games/zuno/presentation/widgets/zuno_result_summary.h"

#include "app/core/theme/app_colors.h"
#include "app/features/games/zuno/domain/services/level_data.h"
#include "app/features/games/zuno/presentation/controllers/zuno_controller.h"

QColor ZunoResultSummary::amber() { return AppColors::amber(); }

ZunoResultSummary ZunoResultSummary::of(const ZunoState &state)
{
    ZunoResultSummary summary;
    summary.win = state.resultMessage == ZunoController::kSuccess;
    if (!summary.win) {
        summary.title = QStringLiteral("OOPS!");
        summary.titleColor = AppColors::red();
        // An empty result message becomes "Unknown error"; a failure always offers a retry.
        summary.lines = {state.resultMessage.value_or(QStringLiteral("Unknown error"))};
        summary.buttonLabel = QStringLiteral("TRY AGAIN");
        summary.action = Action::tryAgain;
        return summary;
    }

    const auto &sections = LevelData::sections();
    const auto sectionId = LevelData::findSectionId(state.level.id);
    bool sectionEnd = false;
    bool gameEnd = false;
    // sectionEnd is true when the level is the last of its section, and gameEnd when that section
    // is also the last one. If the level belongs to no known section, both stay false and the win
    // reads "VICTORY!".
    for (const auto &section : sections)
        if (sectionId && section.id == *sectionId) {
            sectionEnd = !section.levels.isEmpty() && section.levels.last().id == state.level.id;
            gameEnd = sectionEnd && section.id == sections.last().id;
        }

    // Missing stars count as 0, and the count is held to 0..3, so a value of 5 shows three stars.
    summary.filledStars = std::clamp(state.stars.value_or(0), 0, 3);
    // The block count is the program's length, so a 6-block program reads "using 6 blocks".
    summary.lines = {QStringLiteral("You solved it using %1 blocks!").arg(state.program.size())};
    if (gameEnd) {
        summary.title = QStringLiteral("GAME COMPLETE!");
        summary.titleColor = amber();
        summary.lines << QStringLiteral("🏆 You are a coding MASTER! You finished all levels!");
        summary.buttonLabel = QStringLiteral("HOME");
        summary.action = Action::home;
    } else {
        summary.title = sectionEnd ? QStringLiteral("SECTION COMPLETE!") : QStringLiteral("VICTORY!");
        summary.titleColor = AppColors::green();
        if (sectionEnd)
            summary.lines << QStringLiteral("🎉 Amazing! You just unlocked a new section!");
        summary.buttonLabel = QStringLiteral("NEXT LEVEL");
        summary.action = Action::nextLevel;
    }
    return summary;
}
