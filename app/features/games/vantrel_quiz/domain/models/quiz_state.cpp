/*
 * Gives the quiz screen's state its names and derived display values: the phase and lock reason as
 * text, the question at the current index, the weekday the next window opens and the window's
 * hours. Both times are shown in the device's local time.
 */
#include "app/features/games/vantrel_quiz/domain/models/quiz_state.h"

#include <QStringList>

QString quizPhaseName(QuizPhase phase)
{
    switch (phase) {
    case QuizPhase::locked: return QStringLiteral("locked");
    case QuizPhase::open: return QStringLiteral("open");
    case QuizPhase::inProgress: return QStringLiteral("inProgress");
    case QuizPhase::loadingResults: return QStringLiteral("loadingResults");
    case QuizPhase::offlinePending: return QStringLiteral("offlinePending");
    case QuizPhase::results: return QStringLiteral("results");
    }
    // Only for a value outside the enumeration, which then names as empty text.
    return {};
}

QString lockReasonName(LockReason reason)
{
    switch (reason) {
    case LockReason::outsideWindow: return QStringLiteral("outsideWindow");
    case LockReason::alreadyAttempted: return QStringLiteral("alreadyAttempted");
    case LockReason::gracePeriod: return QStringLiteral("gracePeriod");
    case LockReason::none: return QStringLiteral("none");
    }
    return {};
}

std::optional<QuizQuestion> QuizState::currentQuestion() const
{
    // Both ends are checked, so an index past the last question, e.g. 10 with 10 questions, gives
    // none instead of reading out of range.
    if (currentIndex < 0 || currentIndex >= questions.size())
        return std::nullopt;
    return questions.at(currentIndex);
}

QString QuizState::nextWindowDayName() const
{
    static const char *const names[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    // An absent or invalid opening time falls back to Saturday.
    if (!nextWindowOpen || !nextWindowOpen->isValid())
        return QStringLiteral("Saturday");
    // Qt numbers Monday 1 to Sunday 7, so subtracting one indexes the table; converting to local
    // time first gives the learner's own weekday.
    return QString::fromLatin1(names[nextWindowOpen->toLocalTime().date().dayOfWeek() - 1]);
}

QString QuizState::twelveHourTime(const QTime &time)
{
    // Hours 0 and 12 both show as 12: hour 0 is 12 AM, hour 12 is 12 PM, hour 13 is 1 PM.
    const int h = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    const QString suffix = time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    if (time.minute() == 0)
        return QStringLiteral("%1 %2").arg(h).arg(suffix);
    // Minutes are padded to two digits, e.g. 20:05 gives "8:05 PM".
    return QStringLiteral("%1:%2 %3").arg(h).arg(time.minute(), 2, 10, QLatin1Char('0')).arg(suffix);
}

QString QuizState::formattedWindowHours() const
{
    if (!closeAt || !closeAt->isValid())
        return {};
    const QDateTime close = closeAt->toLocalTime();
    // The start is seven hours before closing, so it can fall on the previous day: a close at
    // 00:30 gives "5:30 PM to 12:30 AM".
    return twelveHourTime(close.addSecs(-7 * 3600).time()) + QStringLiteral(" to ") + twelveHourTime(close.time());
}

QString QuizState::toString() const
{
    QStringList qs;
    for (const QuizQuestion &q : questions)
        qs << q.toString();
    QStringList as;
    for (int a : answers)
        as << QString::number(a);
    const auto time = [](const std::optional<QDateTime> &t) {
        return t ? t->toString(Qt::ISODateWithMs) : QStringLiteral("null");
    };
    return QStringLiteral("QuizState(phase: %1, lockReason: %2, category: %3, questions: [%4], currentIndex: %5, "
                          "answers: [%6], timeRemainingSeconds: %7, result: %8, nextWindowOpen: %9, closeAt: %10, "
                          "graceEndAt: %11)")
        .arg(quizPhaseName(phase), lockReasonName(lockReason), ageCategoryName(category), qs.join(QStringLiteral(", ")))
        .arg(currentIndex)
        .arg(as.join(QLatin1Char(',')))
        .arg(timeRemainingSeconds)
        .arg(result ? result->toString() : QStringLiteral("null"), time(nextWindowOpen), time(closeAt),
             time(graceEndAt));
}
