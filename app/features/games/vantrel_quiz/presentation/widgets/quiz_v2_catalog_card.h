#pragma once

#include "app/features/games/vantrel_quiz/domain/models/quiz_v2_models.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_card_action.h"
#include "app/shared/widgets/layout/scaled_box.h"

class AppPressedContainer;
class AppText;

// One competition of the catalogue: audience badge, title, audience and duration, status pill, the description,
// the score chip once the learner is done, and the card's one action.
class QuizV2CatalogCard : public ScaledBox {
    Q_OBJECT
public:
    QuizV2CatalogCard(const QuizV2CatalogItem &item, const QuizV2CardAction &action, QWidget *parent = nullptr);

    const QuizV2CatalogItem &item() const { return m_item; }
    AppPressedContainer *actionButton() const { return m_button; }
    QString actionLabel() const;
    // "Score: 8", "Completed", or "" without the chip.
    QString scoreText() const;
    QString statusText() const;

    // The audience's label and colour ("Global", teal, ...).
    static QString audienceLabel(QuizV2AudienceType type);
    static QColor audienceColor(QuizV2AudienceType type);

    // The grid's card width in pixels; the card's size hint follows it, so a wrap places it at that width.
    void setCardWidth(int width);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QuizV2CatalogItem m_item;
    AppPressedContainer *m_button = nullptr;
    AppText *m_actionText = nullptr;
    AppText *m_score = nullptr;
    AppText *m_status = nullptr;
    int m_cardWidth = 0;
};
