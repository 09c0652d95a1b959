/*
 * Builds the end-of-race summary once, in the constructor, from one decided race state. It works
 * out the outcome first, then fills a scrolling column with the headline, the subtitle, a white
 * card and the back button. The card holds the score line, a divider and one icon column per
 * round. After that only painting and layout run: paintEvent fills the dark background, and
 * placeChildren sizes the scroll area and widens the column's side margins so the content stays
 * centred.
 */
#include "app/features/games/maths_challenge/presentation/screens/speed_race_results_screen.h"

#include "app/core/theme/app_colors.h"
#include "app/features/games/maths_challenge/domain/models/round_outcome.h"
#include "app/features/games/maths_challenge/presentation/widgets/clear_scroll_area.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_palette.h"
#include "app/features/games/maths_challenge/presentation/widgets/race_view_texts.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/layout/tinted_box.h"
#include "app/shared/widgets/multiplayer/match_result_headline.h"
#include "app/shared/widgets/painting/painted_widget.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_icons.h"
#include "app/shared/widgets/typography/app_text.h"
#include "app/shared/widgets/typography/styled_text.h"

#include <QPainter>
#include <QScrollArea>

namespace {

struct RaceRoundIcon {
    IconGlyph glyph;
    QColor colour;
};

RaceRoundIcon raceRoundIcon(const QString &winner)
{
    // A winner string that does not parse counts as the opponent's, so it gets the red cancel
    // icon, like a lost round. The opponent case breaks out of the switch to the final return.
    switch (parseRoundOutcome(winner).value_or(RoundOutcome::opponent)) {
    case RoundOutcome::you: return {AppIcons::tickCircle, MathsPalette::green500()};
    case RoundOutcome::tie: return {IconGlyph{IconStyle::filled, QStringLiteral("remove_circle")}, MathsPalette::grey500()};
    case RoundOutcome::opponent: break;
    }
    return {IconGlyph{IconStyle::filled, QStringLiteral("cancel")}, MathsPalette::red500()};
}

// Every text on this screen is centred horizontally, so callers pick only the size, weight and
// colour.
AppText *raceResultsText(const QString &text, double size, int weight, QColor colour)
{
    return styledText(text, {.size = size, .weight = weight, .colour = colour, .align = Qt::AlignHCenter});
}

} // namespace

// m_outcome is the first member to be initialised, so it is ready before the headline below uses
// it. It is judged from the round winners, the match winner id, the learner's id (which may be
// absent) and the opponent's forfeit.
SpeedRaceResultsScreen::SpeedRaceResultsScreen(const RaceGameData &state, std::optional<QString> localUserId,
                                               bool isTablet, std::function<void()> onBack, QWidget *parent)
    : ScaledWidget(parent),
      m_outcome(race_view_texts::outcome(state.roundWinners, state.matchWinnerId, localUserId, state.opponentForfeited)),
      m_column(new QWidget)
{
    setObjectName(QStringLiteral("SpeedRaceResultsScreen"));
    m_scroll = makeClearScrollArea(m_column, true, this);

    // This DesignBox becomes m_column's layout. placeChildren finds it again with qobject_cast, so
    // it must stay a DesignBox. The margin of 24 set here is replaced there on the first layout.
    auto *column = new DesignBox(QBoxLayout::TopToBottom, m_column);
    column->setDesignMargins(24);
    column->setDesignSpacing(isTablet ? 20 : 14);
    // Together with the stretch added at the end, this centres the content vertically when it is
    // shorter than the viewport.
    column->addStretch(1);
    m_headline = new MatchResultHeadline(
        race_view_texts::resultEmoji(state.playerForfeited, state.opponentForfeited, m_outcome),
        race_view_texts::resultTitle(state.playerForfeited, state.opponentForfeited, m_outcome),
        {.emojiSize = isTablet ? 160.0 : 100.0, .titleSize = isTablet ? 48.0 : 32.0, .titleColour = MathsPalette::white()});
    column->addWidget(m_headline);
    m_subtitle = raceResultsText(QStringLiteral("Speed Race Final Summary"), isTablet ? 20 : 16, 400,
                                 AppColors::withOpacity(MathsPalette::white(), 0.7));
    column->addWidget(m_subtitle);

    auto *card = new TintedBox(MathsPalette::white(), 24);  // the white rounded card of the score
    card->setObjectName(QStringLiteral("raceScoreCard"));
    card->box()->setDesignMargins(isTablet ? 32 : 20);
    card->box()->setDesignSpacing(16);
    m_scoreLine = raceResultsText(race_view_texts::scoreLine(state.roundWinners), isTablet ? 36 : 20, 700,
                                  MathsPalette::black87());
    m_scoreLine->setObjectName(QStringLiteral("raceScoreLine"));
    card->box()->addWidget(m_scoreLine);
    auto *divider = PaintedWidget::filled(MathsPalette::grey300());
    divider->setFixedHeight(1);
    card->box()->addWidget(divider);
    auto *rounds = new ScaledBox(QBoxLayout::LeftToRight);
    rounds->setObjectName(QStringLiteral("raceRoundRow"));
    // Rounds are shown in roundWinners order. An empty list leaves the row and roundColumns empty.
    for (int i = 0; i < state.roundWinners.size(); ++i) {
        const QString heading = QStringLiteral("Round %1").arg(i + 1);
        const RaceRoundIcon icon = raceRoundIcon(state.roundWinners[i]);
        auto *cell = new ScaledBox(QBoxLayout::TopToBottom);
        cell->box()->setDesignSpacing(8);
        cell->box()->addWidget(raceResultsText(heading, isTablet ? 20 : 14, 600, MathsPalette::grey600()));
        auto *mark = new AppIcon(icon.glyph, isTablet ? 64 : 32, icon.colour);
        // The accessible name carries the raw winner string of the round, not the icon's meaning.
        mark->setAccessibleName(heading + QStringLiteral(": ") + state.roundWinners[i]);
        cell->box()->addWidget(mark, 0, Qt::AlignHCenter);
        rounds->box()->addWidget(cell, 1);
        // This records exactly what the column shows, in the same order, for roundColumns.
        m_rounds.append({heading, icon.glyph.name});
    }
    card->box()->addWidget(rounds);
    column->addWidget(card);

    auto *caption = raceResultsText(QStringLiteral("Back to Home"), isTablet ? 22 : 18, 800, MathsPalette::white());
    // The caption lets mouse events pass through, so a tap anywhere on the label reaches the
    // pressed container beneath it.
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_back = new AppPressedContainer(caption, MathsPalette::amber());
    m_back->setShadowColor(MathsPalette::amber700());
    m_back->setRadius(16);
    m_back->setDepth(5);
    m_back->setPadding(QMarginsF(12, 16, 12, 16));
    m_back->setAccessibleName(QStringLiteral("Back to Home"));
    m_back->setObjectName(QStringLiteral("raceBackToHome"));
    // An empty onBack is tolerated: the tap then does nothing.
    m_back->setOnTap([onBack = std::move(onBack)] {
        if (onBack)
            onBack();
    });
    column->addWidget(m_back);
    column->addStretch(1);
}

// The scroll area is clear, so this dark fill shows behind the whole page.
void SpeedRaceResultsScreen::paintEvent(QPaintEvent *) { QPainter(this).fillRect(rect(), MathsPalette::blue900()); }

void SpeedRaceResultsScreen::placeChildren()
{
    // The page scrolls as a whole; its column stays centred and at most kMaxWidth wide.
    m_scroll->setGeometry(rect());
    if (auto *column = qobject_cast<DesignBox *>(m_column->layout())) {
        // Width is divided by scale to get design units, with scale floored at 0.01 to avoid
        // dividing by zero. For a width of 1000 at scale 1 the side margin is (1000 − 700) / 2 +
        // 24 = 174, which leaves 652 units of content. For a width of 500 the formula gives −76,
        // so the floor of 24 applies.
        const double side = std::max(24.0, (width() / std::max(scale(), 0.01) - kMaxWidth) / 2.0 + 24.0);
        column->setDesignMargins(side, 24, side, 24);
    }
}
