/*
 * Declares the results screen. The accessors expose widgets that build() replaces each time the
 * shown result changes. The private copies of the last shown result and questions are what build()
 * compares against to skip rebuilds.
 */
#pragma once

#include "app/features/games/vantrel_quiz/domain/models/quiz_v2_models.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QList>

#include <memory>
#include <optional>

class AppHeader;
class AppPressedContainer;
class AppText;
class ProviderContainer;
class QScrollArea;
class QuizV2Controller;
class QuizV2ReviewList;
class ScaledBox;

// "Quiz Complete!" at "/game/quiz-v2/results": the result the competitions controller holds (score card,
// statistics, breakdown and the review of every answer) and "Back to Competitions".
class QuizV2ResultsScreen : public ScaledWidget {
    Q_OBJECT
public:
    explicit QuizV2ResultsScreen(ProviderContainer &container, QWidget *parent = nullptr);

    AppHeader *header() const { return m_header; }
    AppPressedContainer *backButton() const { return m_back; }
    // Null while a result is shown.
    AppText *emptyText() const { return m_empty; }
    QuizV2ReviewList *reviewList() const { return m_review; }
    // Points to a new widget after each rebuild, so it should not be held across state changes.
    QWidget *body() const { return m_body; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void placeChildren() override;

private:
    ProviderContainer &m_container;
    std::shared_ptr<QuizV2Controller> m_controller;
    AppHeader *m_header;
    ScaledBox *m_column;
    QScrollArea *m_scroll;
    ScaledBox *m_buttonHolder;
    AppPressedContainer *m_back;
    // The current scroll content; null until the first build().
    QWidget *m_body = nullptr;
    ScaledBox *m_left = nullptr;
    ScaledBox *m_right = nullptr;
    AppText *m_empty = nullptr;
    QuizV2ReviewList *m_review = nullptr;
    // The tablet mode the cards were built with at the last build().
    bool m_tablet = false;
    bool m_built = false;
    // Copies compared in build() to decide whether the content must be rebuilt.
    std::optional<QuizV2FinishResponse> m_shownResult;
    QList<QuizV2Question> m_shownQuestions;

    void build();
    void arrange();
    void backToCompetitions();
};
