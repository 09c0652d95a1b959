/*
 * Declares the question screen: it takes a QuizState and an option-index callback, accepts later
 * states through setState, and exposes its parts and the pending choice through accessors. Every
 * widget pointer starts null and, apart from the slide-in, stays null when the state has no
 * current question.
 */
#pragma once

#include "app/features/games/vantrel_quiz/domain/models/quiz_state.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class AppText;
class DesignBox;
class QScrollArea;
class QuizCrossFade;
class QuizNextButton;
class QuizOptionTile;
class QuizSlideIn;
class QuizTopBar;
class ScaledBox;

// The running question: the top bar, the question text, its options and the next/submit button. The chosen
// option stays on the screen until the button sends it.
class QuizQuestionScreen : public ScaledWidget {
    Q_OBJECT
public:
    QuizQuestionScreen(const QuizState &state, std::function<void(int option)> onSubmit, QWidget *parent = nullptr);

    void setState(const QuizState &state);
    // Empty until an option is tapped, and empty again after a submit or when a new question is
    // shown.
    std::optional<int> selected() const { return m_selected; }
    QuizTopBar *topBar() const { return m_topBar; }
    QuizNextButton *nextButton() const { return m_next; }
    QList<QuizOptionTile *> options() const { return m_tiles; }
    AppText *questionText() const { return m_text; }
    QuizSlideIn *slideIn() const { return m_slide; }

protected:
    void placeChildren() override;
    void paintEvent(QPaintEvent *event) override;

private:
    QuizState m_state;
    std::function<void(int)> m_onSubmit;
    std::optional<int> m_selected;
    QuizTopBar *m_topBar = nullptr;
    QScrollArea *m_scroll = nullptr;
    ScaledBox *m_content = nullptr;
    ScaledBox *m_optionsColumn = nullptr;
    ScaledBox *m_answers = nullptr; // the options and the Next button
    QuizCrossFade *m_fade = nullptr;
    AppText *m_text = nullptr;
    QuizNextButton *m_next = nullptr;
    QuizSlideIn *m_slide = nullptr;
    QList<QuizOptionTile *> m_tiles;
    // The index of the question whose tiles were last built, or -1 before any were built.
    int m_shownIndex = -1;
    // Set by arrange: true while the question and its answers sit side by side.
    bool m_wide = false;

    void showQuestion(bool animate);
    void select(int option);
    void submit();
    void arrange();
    bool tablet() const;
};
