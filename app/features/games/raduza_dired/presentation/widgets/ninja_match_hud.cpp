/*
 * Builds the duel's top bar and refreshes it from each NinjaMultiplayerData passed to setData. The
 * constructor lays out three columns (the learner, the clock, the opponent), sized for tablet or
 * phone, inside one content widget that stays hidden until both players' states are present.
 * setData writes the hearts, scores, combos, clock, opponent name and screen-reader names. The
 * filled-heart counters read the hearts back from the glyphs on screen.
 */
#include "app/features/games/raduza_dired/presentation/widgets/ninja_match_hud.h"

#include "app/features/games/raduza_dired/domain/services/ninja_match_texts.h"
#include "app/features/games/raduza_dired/presentation/widgets/ninja_palette.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/typography/animated_score_text.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"
#include "app/shared/widgets/typography/styled_text.h"

#include <QVariantAnimation>

namespace {

constexpr int kScoreMs = 400;

AppText *hudText(const QString &text, double size, QColor colour, Qt::Alignment align)
{
    // maxLines 1 keeps every bar text on a single line.
    return styledText(text, {.size = size, .weight = 800, .colour = colour, .align = align, .maxLines = 1});
}

// Adds three hearts to the given row, filled at first, and returns them in left-to-right order for
// showHearts.
QList<AppIcon *> hudHearts(DesignBox *row, double size)
{
    QList<AppIcon *> hearts;
    for (int i = 0; i < 3; ++i) {
        auto *heart = new AppIcon(ninja_palette::heartFilled, size, ninja_palette::heart());
        hearts << heart;
        row->addWidget(heart);
    }
    return hearts;
}

// Heart i is filled while i < lives: 1 life fills the first heart and outlines the other two, and
// 0 outlines all three.
void showHearts(const QList<AppIcon *> &hearts, int lives)
{
    for (int i = 0; i < hearts.size(); ++i)
        hearts[i]->setGlyph(i < lives ? ninja_palette::heartFilled : ninja_palette::heartOutlined);
}

// Counts by the glyph names on screen, so the result follows the last showHearts call rather than
// the game state.
int filledHearts(const QList<AppIcon *> &hearts)
{
    int n = 0;
    for (AppIcon *h : hearts)
        n += h->name() == ninja_palette::heartFilled.name ? 1 : 0;
    return n;
}

} // namespace

NinjaMatchHud::NinjaMatchHud(bool isTablet, QWidget *parent) : ScaledWidget(parent), m_content(new QWidget(this))
{
    setObjectName(QStringLiteral("NinjaMatchHud"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const double text = isTablet ? 20 : 14;
    const double heart = isTablet ? 28 : 18;
    const double score = isTablet ? 40 : 28;
    auto *outer = new DesignBox(QBoxLayout::TopToBottom, this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Everything sits in m_content, so hiding it blanks the whole bar while the HUD widget itself
    // keeps its place.
    outer->addWidget(m_content);
    auto *row = new DesignBox(QBoxLayout::LeftToRight, m_content);
    row->setDesignMargins(isTablet ? 24 : 12, isTablet ? 16 : 8, isTablet ? 24 : 12, 0);

    auto *left = new DesignBox(QBoxLayout::TopToBottom);
    auto *leftTop = new DesignBox(QBoxLayout::LeftToRight);
    leftTop->setDesignSpacing(4);
    leftTop->addWidget(hudText(QStringLiteral("YOU"), text, ninja_palette::blue(), Qt::AlignLeft));
    m_myHearts = hudHearts(leftTop, heart);
    leftTop->addStretch(1);
    left->addLayout(leftTop);
    m_myScore = new AnimatedScoreText(0, score, ninja_palette::blue());
    m_myScore->animation()->setDuration(kScoreMs);
    left->addWidget(m_myScore);
    m_myCombo = hudText(QString(), text, ninja_palette::blue(), Qt::AlignLeft);
    left->addWidget(m_myCombo);
    left->addStretch(1);
    // Both sides get stretch 1 and the clock 0, so the clock stays centred between two equal
    // halves.
    row->addLayout(left, 1);

    // Starts on the full match length before any state arrives.
    m_clock = hudText(ninja_match_texts::clock(NinjaMultiplayerData::kMatchSeconds), isTablet ? 40 : 28, Qt::white,
                      Qt::AlignHCenter);
    row->addWidget(m_clock, 0, Qt::AlignTop);

    auto *right = new DesignBox(QBoxLayout::TopToBottom);
    auto *rightTop = new DesignBox(QBoxLayout::LeftToRight);
    rightTop->setDesignSpacing(4);
    // The leading stretch pushes the hearts and name to the right edge, mirroring the left side.
    rightTop->addStretch(1);
    m_theirHearts = hudHearts(rightTop, heart);
    m_opponentName = hudText(QString(), text, ninja_palette::purple(), Qt::AlignRight);
    rightTop->addWidget(m_opponentName);
    right->addLayout(rightTop);
    m_theirScore = new AnimatedScoreText(0, score, ninja_palette::purple());
    m_theirScore->animation()->setDuration(kScoreMs);
    m_theirScore->setTextAlign(Qt::AlignRight);
    right->addWidget(m_theirScore);
    m_theirCombo = hudText(QString(), text, ninja_palette::purple(), Qt::AlignRight);
    right->addWidget(m_theirCombo);
    right->addStretch(1);
    row->addLayout(right, 1);
    m_content->hide();
}

void NinjaMatchHud::setData(const NinjaMultiplayerData &state)
{
    const bool shown = state.playerState && state.opponentState;
    m_content->setVisible(shown);
    // With either state missing the bar is only hidden; its widgets keep the figures of the last
    // complete update.
    if (!shown)
        return;
    const PlayerGameState &me = *state.playerState;
    const PlayerGameState &them = *state.opponentState;
    showHearts(m_myHearts, me.livesRemaining);
    showHearts(m_theirHearts, them.livesRemaining);
    m_myScore->setValue(me.score);
    m_theirScore->setValue(them.score);
    // A combo text shows only above ×1, but its text is always updated so it is current when it
    // reappears.
    m_myCombo->setVisible(me.comboMultiplier > 1);
    m_myCombo->setText(ninja_match_texts::combo(me.comboMultiplier));
    m_theirCombo->setVisible(them.comboMultiplier > 1);
    m_theirCombo->setText(ninja_match_texts::combo(them.comboMultiplier));
    m_clock->setText(ninja_match_texts::clock(state.matchTimer));
    // Falls back to a fixed name when the state has no match. It is set before the accessible
    // names because the opponent's name is read back from this text.
    m_opponentName->setText(state.match ? state.match->opponentName.toUpper() : QStringLiteral("ZARA"));
    // What a screen reader reads for each side: the score it is heading for and the hearts, which are pictures.
    m_myScore->setAccessibleName(QStringLiteral("Your score: %1, lives: %2").arg(me.score).arg(me.livesRemaining));
    m_theirScore->setAccessibleName(QStringLiteral("%1's score: %2, lives: %3")
                                        .arg(m_opponentName->text())
                                        .arg(them.score)
                                        .arg(them.livesRemaining));
    // Reads back the clock text just set, so the spoken time matches the digits on screen.
    m_clock->setAccessibleName(QStringLiteral("Time left: %1").arg(m_clock->text()));
}

bool NinjaMatchHud::isShowingTallies() const { return !m_content->isHidden(); }
int NinjaMatchHud::myFilledHearts() const { return filledHearts(m_myHearts); }
int NinjaMatchHud::theirFilledHearts() const { return filledHearts(m_theirHearts); }
