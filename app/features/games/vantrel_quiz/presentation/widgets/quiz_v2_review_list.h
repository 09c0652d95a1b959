#pragma once

#include "app/features/games/vantrel_quiz/domain/models/quiz_v2_models.h"
#include "app/shared/widgets/layout/scaled_box.h"

#include <QList>

class AppText;

// "Review your answers": one card per review item that has its question, numbered from 1, green when the
// learner's answer was right and red otherwise. Takes no space when no item has its question.
class QuizV2ReviewList : public ScaledBox {
    Q_OBJECT
public:
    QuizV2ReviewList(const QList<QuizV2ReviewItem> &review, const QList<QuizV2Question> &questions, QWidget *parent = nullptr);

    int cardCount() const { return int(m_cards.size()); }
    // The texts of card `i` in order: the numbered question, "Your answer: …", then the correct answer and the
    // explanation when shown.
    QStringList cardTexts(int i) const;
    bool isCardCorrect(int i) const;

private:
    QList<QWidget *> m_cards;
};
