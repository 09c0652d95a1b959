#pragma once

#include "app/features/games/vantrel_quiz/domain/models/quiz_v2_models.h"
#include "app/shared/widgets/layout/scaled_box.h"

#include <QList>

#include <functional>
#include <memory>
#include <optional>

class AppText;
class NetworkImageLoader;
class QuizCrossFade;
class QuizNextButton;
class QuizOptionTile;
class QuizSlideIn;
class QuizV2NavButtons;
class QuizV2QuestionPicture;

// One question of a competition: its prompt (picture and text), its options sliding in, and the previous and
// next buttons. A new question index cross-fades the prompt and restarts the options' entrance; a new choice
// only moves the selection.
class QuizV2QuestionView : public ScaledBox {
    Q_OBJECT
public:
    struct Inputs {
        qint64 index = 0;
        QuizV2Question question;
        std::optional<qint64> selected;
        bool isLast = false;
        bool isSubmitting = false;
        // The previous button shows only with a question before this one.
        bool hasPrevious = false;
        bool operator==(const Inputs &) const = default;
    };
    struct Actions {
        std::function<void(qint64 answer)> onSelect;
        std::function<void()> onPrevious;
        std::function<void()> onNext;
    };

    QuizV2QuestionView(Actions actions, std::shared_ptr<NetworkImageLoader> pictures, QWidget *parent = nullptr);

    void setInputs(const Inputs &inputs);
    const Inputs &inputs() const { return m_inputs; }
    // Side by side on a tablet-wide window in landscape, else one column.
    void setArrangement(bool tablet, bool sideBySide);

    QList<QuizOptionTile *> options() const { return m_tiles; }
    QuizNextButton *nextButton() const;
    QuizV2NavButtons *navButtons() const { return m_nav; }
    AppText *promptText() const { return m_text; }
    QuizV2QuestionPicture *picture() const { return m_picture; }
    QuizSlideIn *slideIn() const { return m_slide; }
    QuizCrossFade *promptFade() const { return m_fade; }

private:
    Actions m_actions;
    std::shared_ptr<NetworkImageLoader> m_pictures;
    Inputs m_inputs;
    bool m_shown = false;
    bool m_tablet = false;
    bool m_sideBySide = false;
    QuizCrossFade *m_fade;
    ScaledBox *m_right;
    ScaledBox *m_optionsColumn;
    QuizV2NavButtons *m_nav;
    QuizSlideIn *m_slide;
    AppText *m_text = nullptr;
    QuizV2QuestionPicture *m_picture = nullptr;
    QList<QuizOptionTile *> m_tiles;

    void showQuestion();
    void applySelection();
    void applyButtons();
};
