/*
 * Builds the game-over screen: a dimmed area with a centred card showing the final score and two
 * buttons. The score is read once from the game's published session during construction, so later
 * sessions do not change the card. REPLAY only calls onReplay. GO HOME first resets the game if it
 * still exists, then calls onLeave. placeChildren sets the card width on every layout.
 */
#include "app/features/games/raduza_dired/presentation/widgets/game_over_overlay.h"

#include "app/features/games/raduza_dired/presentation/game/number_ninja_game.h"
#include "app/features/games/raduza_dired/presentation/widgets/end_overlay_parts.h"
#include "app/features/games/raduza_dired/presentation/widgets/ninja_palette.h"
#include "app/shared/widgets/accessibility/live_region.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/painting/painted_widget.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>

GameOverOverlay::GameOverOverlay(NumberNinjaGame *game, std::function<void()> onReplay, std::function<void()> onLeave,
                                 QWidget *parent)
    : ScaledWidget(parent)
{
    setObjectName(QStringLiteral("GameOverOverlay"));
    auto *outer = new DesignBox(QBoxLayout::TopToBottom, this);
    outer->setDesignMargins(24);
    // The stretches above and below the card centre it vertically.
    outer->addStretch(1);
    m_card = new PaintedWidget([](QPainter &p, const PaintedWidget &card) {
        // The card: dark face, orange border, at most 500 wide.
        p.setPen(QPen(ninja_palette::orange(), card.pxf(3)));
        p.setBrush(ninja_palette::darkCard());
        const double inset = card.pxf(1.5);
        p.drawRoundedRect(QRectF(card.rect()).adjusted(inset, inset, -inset, -inset), card.pxf(24), card.pxf(24));
    });
    auto *card = new DesignBox(QBoxLayout::TopToBottom, m_card);
    card->setDesignMargins(32);
    card->setDesignSpacing(16);
    card->addWidget(end_overlay::text(QStringLiteral("GAME OVER"), 40, ninja_palette::red(), 900));
    // With no game the card shows a score of 0.
    const int score = game ? game->publishedSession().score : 0;
    card->addWidget(end_overlay::text(QStringLiteral("FINAL SCORE: %1").arg(score), 22, Qt::white, 700));
    card->addDesignSpacing(8);
    auto *row = new DesignBox(QBoxLayout::LeftToRight);
    row->setDesignSpacing(16);
    m_replay = end_overlay::button(QStringLiteral("REPLAY"), ninja_palette::orange(), Qt::white,
                                   [onReplay]() { onReplay(); });
    // The QPointer lets GO HOME skip the reset after the game is destroyed while still calling
    // onLeave.
    QPointer<NumberNinjaGame> guarded(game);
    m_home = end_overlay::button(QStringLiteral("GO HOME"), Qt::white, ninja_palette::darkCard(), [guarded, onLeave]() {
        if (guarded)
            guarded->resetGame();
        onLeave();
    });
    row->addWidget(m_replay, 1);
    row->addWidget(m_home, 1);
    card->addLayout(row);
    outer->addWidget(m_card, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    // Screen readers hear the score once, when the overlay is built.
    LiveRegion::announce(this, QStringLiteral("Game over. Final score: %1").arg(score));
}

void GameOverOverlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ninja_palette::dimmed());
}

void GameOverOverlay::placeChildren()
{
    // The card is at most 500 units wide, or the full width less 24 units of margin on each side.
    // At scale 1, a 400-pixel overlay gives a 352-pixel card.
    m_card->setFixedWidth(std::min(px(500), width() - px(48)));
}
