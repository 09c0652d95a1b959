#pragma once

#include "app/features/games/vantrel_quiz/domain/models/age_category.h"
#include "app/shared/widgets/game/game_sliver_header_delegate.h"

class AppHeaderButton;

// The weekly quiz's collapsing header: the game header with the quiz's title, picture and colours, and a
// history button where other games show their chip. It is the landing place of the home card's flight.
class VantrelQuizHeaderDelegate : public GameSliverHeaderDelegate {
    Q_OBJECT
public:
    static inline const QString kTag = QStringLiteral("game_card_VANTREL QUIZ");
    // Taller than the kit's game headers at rest.
    static constexpr Measure kExpanded{240, 300};

    VantrelQuizHeaderDelegate(AgeCategory category, double topInset, bool tablet, Navigation navigation,
                              std::function<void()> onHistory, QWidget *parent = nullptr);

    AgeCategory category() const { return m_category; }
    AppHeaderButton *historyButton() const { return m_history; }

protected:
    void placeChildren() override;

private:
    AgeCategory m_category;
    AppHeaderButton *m_history;
    void placeHistory();
};
