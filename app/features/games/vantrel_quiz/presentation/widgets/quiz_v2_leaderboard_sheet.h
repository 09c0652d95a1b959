#pragma once

#include "app/features/games/vantrel_quiz/domain/models/quiz_v2_models.h"
#include "app/features/games/vantrel_quiz/presentation/utils/quiz_v2_results_rules.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QList>

#include <memory>

class AppText;
class QLayout;
class QScrollArea;
class QuizV2Controller;
class QuizV2LeaderboardRow;
class ScaledBox;

// Starts loading the competition's ranking for the learner's level (not the competition's own category) and
// opens the leaderboard sheet at the bottom of the window; returns at once.
void showQuizV2Leaderboard(QWidget *context, std::shared_ptr<QuizV2Controller> controller, const QString &level,
                           const QuizV2CatalogItem &item);

// The competition's ranking as a bottom sheet: the participant count, a spinner, a message or the rows, and
// the learner's own row pinned under the list when it is not among the listed ones. Follows the controller's
// state; closing it cancels nothing.
class QuizV2LeaderboardSheet : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr double maxWidth = 640;

    QuizV2LeaderboardSheet(std::shared_ptr<QuizV2Controller> controller, const QString &quizTitle, QWidget *parent = nullptr);

    QuizV2ResultsRules::SheetBody body() const { return m_body; }
    // The body's message, or "" when it shows the spinner or rows.
    QString messageText() const;
    // "12 participants", or "" while the pill is hidden.
    QString participantsText() const;
    QList<QuizV2LeaderboardRow *> rows() const { return m_rows; }
    // The learner's row under the list, or null.
    QuizV2LeaderboardRow *pinnedRow() const { return m_pinned; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The height follows the rows (sizeHint), not the layout's guess for the scrolling body.
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<QuizV2Controller> m_controller;
    QuizV2ResultsRules::SheetBody m_body = QuizV2ResultsRules::SheetBody::spinner;
    QLayout *m_header = nullptr;
    ScaledBox *m_pill;
    AppText *m_pillText;
    QScrollArea *m_scroll;
    QWidget *m_pinnedHolder;
    QuizV2LeaderboardRow *m_pinned = nullptr;
    AppText *m_message = nullptr;
    QList<QuizV2LeaderboardRow *> m_rows;
    bool m_built = false;
    std::optional<QuizV2LeaderboardResponse> m_shownBoard;
    std::optional<QString> m_shownError;

    void render();
    int fixedPartsHeight() const;
};
