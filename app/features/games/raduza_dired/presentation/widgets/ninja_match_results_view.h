#pragma once

#include "app/features/games/raduza_dired/domain/multiplayer_models/ninja_multiplayer_data.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <functional>
#include <optional>

class AppPressedContainer;
class AppText;
class MatchResultHeadline;
class QScrollArea;

// The end of a duel: how it came out, the scoreboard and the way back. Made for one ended state.
class NinjaMatchResultsView : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr double kMaxWidth = 700;

    NinjaMatchResultsView(const NinjaMultiplayerData &state, std::optional<QString> localUserId, bool isTablet,
                          std::function<void()> onBack, QWidget *parent = nullptr);

    MatchResultHeadline *headline() const { return m_headline; }
    AppText *scoreLine() const { return m_scoreLine; }
    // The value texts of a row ("Accuracy", "Total Correct", "Total Misses"): mine and theirs.
    QPair<QString, QString> row(const QString &label) const;
    AppPressedContainer *backButton() const { return m_back; }

protected:
    void placeChildren() override;

private:
    QScrollArea *m_scroll;
    QWidget *m_column;
    MatchResultHeadline *m_headline;
    AppText *m_scoreLine;
    QMap<QString, QPair<AppText *, AppText *>> m_rows;
    AppPressedContainer *m_back;
};
