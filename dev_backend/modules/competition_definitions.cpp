/*
 * Builds the fixed list of demo competitions around a start time, and draws the PNG picture of one
 * question. all places each competition's start, close and grace end relative to the start time in
 * UTC, so the list holds competitions that are running, in their grace period and long closed,
 * plus one whose opening is set by the caller. Questions come from a bank of eight sums, cycled by
 * index and named after their competition. statusAt compares a time against those three bounds.
 */
#include "dev_backend/modules/competition_definitions.h"

#include <QBuffer>
#include <QImage>

QString CompetitionDefinition::statusAt(const QDateTime &now) const
{
    // The bounds are half-open: a time equal to startAt is already active, one equal to closeAt is
    // grace_period, and one equal to graceEndAt is closed.
    if (now < startAt)
        return QStringLiteral("scheduled");
    if (now < closeAt)
        return QStringLiteral("active");
    if (now < graceEndAt)
        return QStringLiteral("grace_period");
    return QStringLiteral("closed");
}

namespace {

QList<CompetitionQuestion> competitionSums(const QString &prefix, int count)
{
    const struct {
        const char *text;
        const char *options[4];
        int correct;
        const char *explanation;
    } bank[] = {
        {"What is 7 + 8?", {"14", "15", "16", "17"}, 1, "7 + 8 = 15: make ten with 7 + 3, then add the 5 left."},
        {"What is 9 × 6?", {"54", "56", "45", "63"}, 0, "9 × 6 is 10 × 6 minus 6: 60 − 6 = 54."},
        {"What is 100 − 37?", {"73", "67", "63", "57"}, 2, "100 − 37 = 63."},
        {"Which number is missing? 3, 6, 9, __, 15", {"10", "11", "12", "13"}, 2, "The numbers go up by 3."},
        {"What is half of 48?", {"22", "24", "26", "28"}, 1, ""},
        {"What is 12 × 12?", {"124", "132", "144", "154"}, 2, "12 × 12 = 144."},
        {"What is 81 ÷ 9?", {"7", "8", "9", "10"}, 2, ""},
        {"What is 250 + 175?", {"425", "415", "325", "435"}, 0, "200 + 100, then 50 + 75."},
    };
    QList<CompetitionQuestion> questions;
    // The index wraps around the bank of eight: a count of 6 takes the first six sums, and a ninth
    // question would reuse the first.
    for (int i = 0; i < count; ++i) {
        const auto &q = bank[i % std::size(bank)];
        // Question ids are the prefix plus a one-based number, such as "-q1" to "-q6" after the
        // prefix; an empty explanation stays empty and no picture is set.
        CompetitionQuestion question{prefix + QStringLiteral("-q%1").arg(i + 1), QString::fromUtf8(q.text), {}, q.correct,
                                     QString::fromUtf8(q.explanation), {}};
        for (const char *option : q.options)
            question.options << QString::fromUtf8(option);
        questions << question;
    }
    return questions;
}

} // namespace

namespace CompetitionDefinitions {

QList<CompetitionDefinition> all(const QDateTime &startedAt, int opensInSeconds, const QString &schoolId)
{
    // Converted to UTC so every derived time is in UTC whatever zone the caller's time uses.
    const QDateTime t = startedAt.toUTC();
    QList<CompetitionDefinition> list;

    CompetitionDefinition cup{kSchoolCup, QStringLiteral("Brightwater Maths Cup"),
                              QStringLiteral("Our school's own cup: count the shapes and crack the sums."),
                              QStringLiteral("INSTITUTION_ONLY"), schoolId, t.addDays(-1), t.addDays(7),
                              t.addDays(7).addSecs(3600), 10, competitionSums(kSchoolCup, 6)};
    // The cup's first sum is replaced by the dot-counting question whose answer, 6, matches the
    // two rows of three dots picturePng draws.
    cup.questions[0].text = QStringLiteral("How many dots are in the picture?");
    cup.questions[0].options = {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")};
    cup.questions[0].correctIndex = 1;
    cup.questions[0].explanation = QStringLiteral("Two rows of three dots make 6.");
    cup.questions[0].picture = QStringLiteral("served");
    cup.questions[1].picture = QStringLiteral("broken");
    list << cup;

    list << CompetitionDefinition{kSprint, QStringLiteral("Quick Sums Sprint"), QStringLiteral("Two minutes, as many sums as you can."),
                                  QStringLiteral("GLOBAL"), std::nullopt, t.addDays(-1), t.addDays(7), t.addDays(7).addSecs(3600), 2,
                                  competitionSums(kSprint, 8)};
    // The Global challenge opens opensInSeconds after the start: with 0 it is active at once, with
    // 3600 statusAt(t) gives scheduled for the first hour and active for seven days after.
    const QDateTime opens = t.addSecs(opensInSeconds);
    list << CompetitionDefinition{kGlobal, QStringLiteral("Global Number Challenge"), QStringLiteral("Learners everywhere, one challenge."),
                                  QStringLiteral("GLOBAL"), std::nullopt, opens, opens.addDays(7), opens.addDays(7).addSecs(3600), 5,
                                  competitionSums(kGlobal, 5)};
    // Closed 23 days before the start and out of grace an hour later, so statusAt(t) gives closed.
    list << CompetitionDefinition{kTournament, QStringLiteral("Winter Tournament"), QStringLiteral("Last season's big tournament."),
                                  QStringLiteral("GLOBAL"), std::nullopt, t.addDays(-30), t.addDays(-23), t.addDays(-23).addSecs(3600), 10,
                                  competitionSums(kTournament, 5)};
    // Closed ten minutes before the start with the grace end a day after it, so statusAt(t) gives
    // grace_period.
    list << CompetitionDefinition{kGrace, QStringLiteral("Autumn Relay"), QStringLiteral("Closed for new starts; late answers still count."),
                                  QStringLiteral("GLOBAL"), std::nullopt, t.addDays(-3), t.addSecs(-600), t.addDays(1), 10,
                                  competitionSums(kGrace, 5)};
    list << CompetitionDefinition{kAccessCode, QStringLiteral("Secret Puzzle Club"), QStringLiteral("Members only: needs an access code."),
                                  QStringLiteral("ACCESS_CODE"), std::nullopt, t.addDays(-1), t.addDays(7), t.addDays(7).addSecs(3600), 10,
                                  competitionSums(kAccessCode, 5)};
    list << CompetitionDefinition{kSchoolsTournament, QStringLiteral("Schools Tournament"),
                                  QStringLiteral("Three schools, one table: every pupil's score counts for their school."),
                                  QStringLiteral("MULTI_INSTITUTION"), schoolId, t.addDays(-2), t.addDays(5), t.addDays(5).addSecs(3600), 8,
                                  competitionSums(kSchoolsTournament, 6)};
    // Closed, so its card offers the leaderboard, which an access-code competition refuses ("FORBIDDEN").
    list << CompetitionDefinition{kClosedClub, QStringLiteral("Spring Puzzle Club"), QStringLiteral("Last spring's members-only puzzles."),
                                  QStringLiteral("ACCESS_CODE"), std::nullopt, t.addDays(-60), t.addDays(-53), t.addDays(-53).addSecs(3600), 10,
                                  competitionSums(kClosedClub, 5)};
    return list;
}

QByteArray picturePng()
{
    // Two rows of three blue dots on white, drawn pixel by pixel (no font or painter needed).
    QImage image(240, 160, QImage::Format_RGB32);
    // Centres fall at x = 50, 120, 190 and y = 50, 110 with radius 20, so every dot stays inside
    // the 240 × 160 image (x up to 210, y up to 130).
    image.fill(Qt::white);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            const int cx = 50 + column * 70, cy = 50 + row * 60, r = 20;
            for (int y = cy - r; y <= cy + r; ++y)
                for (int x = cx - r; x <= cx + r; ++x)
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                        image.setPixel(x, y, qRgb(0x25, 0x63, 0xEB));
        }
    }
    // The PNG is encoded into memory through a QBuffer, so no file is written.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace CompetitionDefinitions
