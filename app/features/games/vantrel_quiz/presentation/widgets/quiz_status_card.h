#pragma once

#include "app/features/games/vantrel_quiz/domain/services/quiz_home_texts.h"
#include "app/shared/widgets/layout/scaled_box.h"

#include <functional>

class AppPressedContainer;
class AppText;

// The home's white status card: a spinner while the first check runs, else the badge, texts, pill and button of
// the model. The button runs `onStart` only while enabled.
class QuizStatusCard : public ScaledBox {
    Q_OBJECT
public:
    QuizStatusCard(bool tablet, std::function<void()> onStart, QWidget *parent = nullptr);

    void showSpinner();
    void showModel(const QuizStatusCardModel &model);
    bool isSpinning() const { return m_spinning; }
    const QuizStatusCardModel &model() const { return m_model; }
    AppPressedContainer *button() const { return m_button; }

private:
    bool m_tablet;
    bool m_spinning = true;
    std::function<void()> m_onStart;
    QuizStatusCardModel m_model;
    AppPressedContainer *m_card = nullptr;
    AppPressedContainer *m_button = nullptr;
    void setContent(QWidget *content);
};
