/*
 * Keeps the answer row in step with the game's published session. Each sessionChanged calls
 * rebuild, which replaces the buttons only when the row would look different. placeChildren then
 * spreads them across an AnswerRowLayout near the bottom edge. Buttons are children of this
 * overlay, share its game and timer factory, and are deleted on every real rebuild.
 */
#include "app/features/games/raduza_dired/presentation/widgets/answers_overlay.h"

#include "app/features/games/raduza_dired/domain/services/answer_row_layout.h"
#include "app/features/games/raduza_dired/presentation/game/number_ninja_game.h"
#include "app/features/games/raduza_dired/presentation/widgets/answer_button.h"
#include "app/features/games/raduza_dired/presentation/widgets/ninja_palette.h"

namespace {
constexpr double kGap = 6;
constexpr double kSafeInset = 20; // a bottom inset of 0 counts as 20
} // namespace

AnswersOverlay::AnswersOverlay(NumberNinjaGame *game, std::shared_ptr<TimerFactory> timers, QWidget *parent)
    : ScaledWidget(parent), m_game(game), m_timers(std::move(timers))
{
    setObjectName(QStringLiteral("Answers"));
    connect(game, &NumberNinjaGame::sessionChanged, this, &AnswersOverlay::rebuild);
    rebuild();
}

void AnswersOverlay::rebuild()
{
    // The game is held through a QPointer, so once it is destroyed rebuild leaves the current
    // buttons untouched.
    if (!m_game)
        return;
    const GameSession &session = m_game->publishedSession();
    const bool show = session.status == GameStatus::playing && !session.currentChoices.isEmpty();
    // Example: while playing with {3, 5, 8} shown, a session with the same list returns here.
    // Going from shown to hidden always rebuilds, which leaves no buttons.
    if (show == m_shown && (!show || session.currentChoices == m_shownChoices))
        return; // the same row: keep the buttons (and a wrong flag running on one)
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_shown = show;
    m_shownChoices = show ? session.currentChoices : QList<double>{};
    for (int i = 0; show && i < m_shownChoices.size(); ++i) {
        auto *button = new AnswerButton(m_shownChoices[i], ninja_palette::answerColour(i), m_game, m_timers, this);
        m_buttons << button;
        button->show();
    }
    placeChildren();
}

void AnswersOverlay::placeChildren()
{
    if (m_buttons.isEmpty())
        return;
    const double width = this->width() / scale();
    const double height = this->height() / scale();
    const AnswerRowLayout row{width, static_cast<int>(m_buttons.size())};
    const double buttonHeight = pick(88, 64);
    const double bottom = height - pick(80, 40) - kSafeInset;
    for (int i = 0; i < m_buttons.size(); ++i) {
        // Each slot starts at rowLeft + padding and is slotWidth wide; the button fills its slot
        // less a 6-unit gap on each side, so a 100-wide slot gives an 88-wide button 6 units into
        // the slot.
        const double left = row.rowLeft() + row.padding() + i * row.slotWidth() + kGap;
        const QRectF rect(left, bottom - buttonHeight, row.slotWidth() - 2 * kGap, buttonHeight);
        m_buttons[i]->setGeometry(QRect(px(rect.x()), px(rect.y()), px(rect.width()), px(rect.height())));
    }
}

