#pragma once

#include "app/core/providers/provider_container.h"
#include "app/features/ranking/domain/models/leaderboard_response.h"
#include "app/features/ranking/presentation/widgets/leaderboard_parts.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class AnimatedSunburst;
class AppHeaderButton;
class AppText;
class CircularProgress;
class LeaderboardRefreshController;
class QScrollArea;

// The Ranking tab: a turning sunburst, a pinned header with the title and a refresh button, the first three
// on a podium, the others in a list, and the learner's own rank in a bar at the bottom. While a refresh runs
// the old board stays under a spinner.
class RankingView : public ScaledWidget {
    Q_OBJECT
public:
    using Board = AsyncValue<std::optional<LeaderboardResponse>>;

    RankingView(ProviderContainer &container, std::function<void()> openDrawer, QWidget *parent = nullptr);
    ~RankingView() override;

    // What the view shows now.
    enum class Shown { nothing, firstLoad, error, board };
    Shown shown() const { return m_shown; }
    bool isBusy() const;
    AppHeaderButton *refreshButton() const { return m_refresh; }
    QWidget *menuButton() const { return m_menu; }
    YourRankBar *rankBar() const { return m_rankBar; }
    QWidget *board() const;
    QScrollArea *scrollArea() const { return m_scroll; }
    double titleOpacity() const { return m_titleOpacity; }
    void refresh();

protected:
    void scaleChanged() override;

private:
    class Header;
    class BoardView;
    ProviderContainer &m_container;
    std::shared_ptr<LeaderboardRefreshController> m_refresher;
    std::function<void()> m_openDrawer;
    Shown m_shown = Shown::nothing;
    AnimatedSunburst *m_sunburst;
    QScrollArea *m_scroll;
    Header *m_header;
    QPointer<QWidget> m_menu;
    AppText *m_title = nullptr;
    AppHeaderButton *m_refresh = nullptr;
    QPointer<BoardView> m_board;
    QPointer<YourRankBar> m_rankBar;
    CircularProgress *m_spinner;
    double m_titleOpacity = 1;
    bool m_rebuildQueued = false;
    std::optional<Board> m_lastLogged;
    std::optional<LeaderboardResponse> m_boardResponse; // what the board shows
    bool m_boardTablet = false;
    Subscription m_boardSubscription;

    bool tablet() const;
    int headerHeight() const;
    void buildHeader();
    void render();
    void logError(const Board &board);
    void setTitleOpacity(double opacity);
    void placeChildren() override;
};
