#pragma once

#include "app/core/utils/subscription.h"
#include "app/shared/widgets/layout/scaled_widget.h"
#include "app/shared/widgets/navigation/navigator.h"

#include <QPointer>

class GameSliverHeaderDelegate;
class MathsGameModesGrid;
class MathsRulesScroll;
class ProviderContainer;
class QScrollArea;
class Route;

// The home of the maths challenge: the collapsing game header with the best maths streak, the rules scroll,
// and the two modes: Solo Practice opens the difficulty selector, Speed Race the list of online players.
class MathsHomeScreen : public ScaledWidget {
    Q_OBJECT
public:
    static inline const QString soloLocation = QStringLiteral("/game/maths-challenge/solo");
    static inline const QString raceLocation = QStringLiteral("/global-players?gameType=speed_race");

    explicit MathsHomeScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~MathsHomeScreen() override;

    GameSliverHeaderDelegate *header() const { return m_header; }
    MathsRulesScroll *rulesScroll() const { return m_rules; }
    MathsGameModesGrid *modesGrid() const { return m_modes; }
    QScrollArea *scrollArea() const { return m_scroll; }
    // The best-streak figure the header shows.
    QString streakFigure() const;
    // The open difficulty selector's route, if any.
    Route *selectorRoute() const { return m_selector; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void scaleChanged() override;

private:
    ProviderContainer &m_container;
    QScrollArea *m_scroll;
    QWidget *m_body;
    GameSliverHeaderDelegate *m_header = nullptr;
    MathsRulesScroll *m_rules;
    MathsGameModesGrid *m_modes;
    QPointer<Route> m_selector;
    qint64 m_bestStreak = 0;

    void showModeSelector();
    void openRace();
    void buildHeader();
    void placeChildren() override;

    Subscription m_progress;
};
