/*
 * Builds the home screen's competition card and its countdown text from a QuizState.
 * quizStatusCardModel tests the open phase first, then the alreadyAttempted and gracePeriod lock
 * reasons, and otherwise falls through to a not-open card. That card's body is the schedule line,
 * and its pill uses quizFormatDuration when a next opening is known.
 */
#include "app/features/games/vantrel_quiz/domain/services/quiz_home_texts.h"

QString quizFormatDuration(std::chrono::milliseconds remaining)
{
    // Negative time clamps to zero, so an opening that has already passed shows "0m 0s".
    const qint64 totalSeconds = std::max<qint64>(0, remaining.count() / 1000);
    const qint64 days = totalSeconds / 86400;
    const qint64 hours = totalSeconds / 3600;
    const qint64 minutes = totalSeconds / 60;
    // Each unit is a running total, so the larger ones are reduced modulo: 90061 s gives days 1,
    // hours 25 and minutes 1501, shown as "1d 1h 1m".
    if (days >= 1)
        return QStringLiteral("%1d %2h %3m").arg(days).arg(hours % 24).arg(minutes % 60);
    if (hours < 1)
        return QStringLiteral("%1m %2s").arg(minutes).arg(totalSeconds % 60);
    return QStringLiteral("%1h %2m %3s").arg(hours).arg(minutes % 60).arg(totalSeconds % 60);
}

namespace {

QString quizHomeScheduleLine(const QuizState &s)
{
    // Without a known next opening the schedule can't be described, as on the controller's offline
    // and failed-status paths.
    if (!s.nextWindowOpen)
        return QStringLiteral("Connect to the internet to view the weekly schedule.");
    // With no close time the line names only the day, without the hours.
    if (!s.closeAt)
        return QStringLiteral("The weekly challenge opens every ") + s.nextWindowDayName() + QStringLiteral(".");
    return QStringLiteral("The weekly challenge opens every ") + s.nextWindowDayName() + QStringLiteral("\nfrom ") +
           s.formattedWindowHours() + QStringLiteral(".");
}

} // namespace

QuizStatusCardModel quizStatusCardModel(const QuizState &s, std::chrono::milliseconds remaining)
{
    using Kind = QuizStatusCardModel::Kind;
    using Tint = QuizStatusCardModel::Tint;
    QuizStatusCardModel m;
    if (s.phase == QuizPhase::open) {
        m.kind = Kind::open;
        m.tint = Tint::brandGreen;
        m.title = QStringLiteral("Weekly Challenge is\nLive!");
        m.body = QStringLiteral("You have one attempt. The quiz will\nauto-submit when the timer runs out.");
        m.pill = QStringLiteral("Competition is OPEN");
        m.button = QStringLiteral("Start Challenge");
        // Only the open card enables its button; every other card leaves buttonEnabled false.
        m.buttonEnabled = true;
        return m;
    }
    if (s.lockReason == LockReason::alreadyAttempted) {
        m.kind = Kind::done;
        m.tint = Tint::green;
        m.title = QStringLiteral("You've Completed This Week's Challenge!");
        m.body = QStringLiteral("Come back next ") + s.nextWindowDayName() + QStringLiteral(" for a new challenge.");
        m.button = QStringLiteral("Already Submitted");
        return m;
    }
    if (s.lockReason == LockReason::gracePeriod) {
        m.kind = Kind::resultsPending;
        m.tint = Tint::orange;
        m.title = QStringLiteral("Calculating Results...");
        m.body = QStringLiteral("The competition has ended. Please wait while we finalize the leaderboard for this week.");
        m.button = QStringLiteral("Waiting for Results");
        return m;
    }
    // outsideWindow and any other lock land here; a known next opening gives the countdown pill,
    // and otherwise the card is the offline variant.
    m.tint = Tint::brandGreen;
    m.title = QStringLiteral("Competition Not Open Yet");
    m.body = quizHomeScheduleLine(s);
    m.button = QStringLiteral("Competition Closed");
    if (s.nextWindowOpen) {
        m.kind = Kind::notOpenYet;
        m.pill = QStringLiteral("Opens in ") + quizFormatDuration(remaining);
    } else {
        m.kind = Kind::offline;
        m.pill = QStringLiteral("Connection Unavailable");
    }
    return m;
}
