#pragma once

#include "app/core/domain/multiplayer/match_outcome.h"
#include "app/features/games/maths_challenge/domain/models/race_game_data.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <functional>
#include <optional>

class AppPressedContainer;
class AppText;
class MatchResultHeadline;
class QScrollArea;

// The end of a speed race in place of the race: how it came out (emoji and title), "Speed Race Final Summary",
// a white card with the round score and one column per round (a green tick won, a grey minus tied, a red cross
// lost), and "Back to Home". Made for one decided state and the learner's user id.
class SpeedRaceResultsScreen : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr double kMaxWidth = 700;

    SpeedRaceResultsScreen(const RaceGameData &state, std::optional<QString> localUserId, bool isTablet,
                           std::function<void()> onBack, QWidget *parent = nullptr);

    MatchOutcome outcome() const { return m_outcome; }
    MatchResultHeadline *headline() const { return m_headline; }
    AppText *subtitle() const { return m_subtitle; }
    AppText *scoreLine() const { return m_scoreLine; }
    // Per round: its heading and the icon's name ("check_circle", "remove_circle" or "cancel").
    QList<QPair<QString, QString>> roundColumns() const { return m_rounds; }
    AppPressedContainer *backButton() const { return m_back; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void placeChildren() override;

private:
    MatchOutcome m_outcome;
    QScrollArea *m_scroll;
    QWidget *m_column;
    MatchResultHeadline *m_headline;
    AppText *m_subtitle;
    AppText *m_scoreLine;
    QList<QPair<QString, QString>> m_rounds;
    AppPressedContainer *m_back;
};
