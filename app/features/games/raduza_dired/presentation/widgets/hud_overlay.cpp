/*
 * Shows a solo run's time, score, three hearts, combo line and shield over the game, rebuilding
 * every figure from the session the game publishes. The constructor lays out a top row (time left,
 * score centred between two stretches, lives on the right) with the combo line and shield below
 * it. refresh() then reads publishedSession() once at construction and again on every
 * sessionChanged signal. The only state kept between refreshes is the last combo seen, which
 * decides when the combo line's grow replays.
 */
#include "app/features/games/raduza_dired/presentation/widgets/hud_overlay.h"

#include "app/features/games/raduza_dired/presentation/game/number_ninja_game.h"
#include "app/features/games/raduza_dired/presentation/widgets/ninja_palette.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"
#include "app/shared/widgets/typography/styled_text.h"

#include <QVariantAnimation>

#include <cmath>

namespace {

// Length in ms of the combo line's grow; across it the font goes from kComboSize × 1.0 to × 1.5,
// that is 24 to 36.
constexpr int kComboGrowMs = 200;
constexpr double kComboSize = 24;

AppText *label(const QString &text)
{
    return styledText(text, {.variant = AppTextVariant::labelSmall, .weight = 700, .colour = ninja_palette::hudLabel()});
}

AppText *value(QColor colour, Qt::Alignment align)
{
    return styledText(QString(), {.variant = AppTextVariant::headlineMedium, .weight = 800, .colour = colour, .align = align});
}

} // namespace

HudOverlay::HudOverlay(NumberNinjaGame *game, QWidget *parent)
    : ScaledWidget(parent), m_game(game), m_comboGrow(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("HUD"));
    // Lets taps pass through to the game underneath; the HUD only displays.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *column = new DesignBox(QBoxLayout::TopToBottom, this);
    column->setDesignMargins(20, 20, 20, 0);
    column->setDesignSpacing(8);

    auto *row = new DesignBox(QBoxLayout::LeftToRight);
    auto *timeItem = new DesignBox(QBoxLayout::TopToBottom);
    timeItem->addWidget(label(QStringLiteral("TIME")));
    m_time = value(Qt::white, Qt::AlignLeft);
    timeItem->addWidget(m_time);
    row->addLayout(timeItem);
    row->addStretch(1);
    auto *scoreItem = new DesignBox(QBoxLayout::TopToBottom);
    auto *scoreLabel = label(QStringLiteral("SCORE"));
    scoreLabel->setTextAlign(Qt::AlignHCenter);
    scoreItem->addWidget(scoreLabel);
    m_score = value(ninja_palette::yellow(), Qt::AlignHCenter);
    scoreItem->addWidget(m_score);
    row->addLayout(scoreItem);
    row->addStretch(1);
    auto *livesItem = new DesignBox(QBoxLayout::TopToBottom);
    auto *livesLabel = label(QStringLiteral("LIVES"));
    livesLabel->setTextAlign(Qt::AlignRight);
    livesItem->addWidget(livesLabel);
    m_livesLabel = livesLabel; // the hearts are pictures: the label says how many are left
    auto *heartsRow = new DesignBox(QBoxLayout::LeftToRight);
    heartsRow->setDesignSpacing(2);
    for (int i = 0; i < 3; ++i) {
        auto *heart = new AppIcon(ninja_palette::heartFilled, 24, ninja_palette::heart());
        m_hearts << heart;
        heartsRow->addWidget(heart);
    }
    livesItem->addLayout(heartsRow);
    row->addLayout(livesItem);
    row->setAlignment(timeItem, Qt::AlignTop);
    column->addLayout(row);

    m_combo = new AppText(QString(), AppTextVariant::titleLarge);
    m_combo->setColor(ninja_palette::orange());
    m_combo->setFontWeight(800);
    m_combo->setTextAlign(Qt::AlignHCenter);
    column->addWidget(m_combo);
    m_shield = new AppIcon(AppIcons::shield, 32, ninja_palette::blue());
    column->addWidget(m_shield, 0, Qt::AlignHCenter);
    column->addStretch(1);

    m_comboGrow->setDuration(kComboGrowMs);
    m_comboGrow->setStartValue(1.0);
    m_comboGrow->setEndValue(1.5);
    // Sets the combo font size directly on each tick, so the line stays at 36 after the animation
    // ends, until the next restart.
    connect(m_comboGrow, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &v) { m_combo->setFontSize(kComboSize * v.toDouble()); });

    connect(game, &NumberNinjaGame::sessionChanged, this, &HudOverlay::refresh);
    // Fills the labels from the current session right away instead of waiting for the first
    // sessionChanged.
    refresh();
}

void HudOverlay::refresh()
{
    // m_game is a QPointer, so once the game is gone refresh leaves the last figures in place.
    if (!m_game)
        return;
    const GameSession &s = m_game->publishedSession();
    // Shows whole seconds, rounded down and never below zero: 9.7 shows 9, and -0.3 floors to -1,
    // which is clamped to 0.
    const double seconds = std::max(0.0, std::floor(s.timeLeft));
    m_time->setText(QString::number(static_cast<int>(seconds)));
    // Tests the unrounded time, so 9.99 turns red while 10.0 stays white.
    m_time->setColor(s.timeLeft < 10 ? ninja_palette::red() : QColor(Qt::white));
    m_score->setText(QString::number(s.score));
    m_score->setColor(s.isDoublePoints ? ninja_palette::orange() : ninja_palette::yellow());
    // Heart i is filled while i < lives: with 2 lives the first two are filled and the third
    // outlined, and more than 3 lives fill all three.
    for (int i = 0; i < m_hearts.size(); ++i)
        m_hearts[i]->setGlyph(i < s.lives ? ninja_palette::heartFilled : ninja_palette::heartOutlined);
    // What a screen reader reads for each figure.
    m_time->setAccessibleName(QStringLiteral("Time: %1 seconds").arg(static_cast<int>(seconds)));
    m_score->setAccessibleName(QStringLiteral("Score: %1").arg(s.score));
    m_livesLabel->setAccessibleName(QStringLiteral("Lives: %1").arg(s.lives));
    const bool comboShown = s.combo >= 2;
    m_combo->setVisible(comboShown);
    // Replays the grow only when a combo of 2 or more differs from the one last seen, so refreshes
    // at an unchanged combo don't restart it; stop() then start() rewinds a run that is still
    // playing.
    if (comboShown && s.combo != m_shownCombo) {
        m_combo->setText(QStringLiteral("\u00D7%1 COMBO").arg(s.combo));
        m_comboGrow->stop();
        m_comboGrow->start();
    }
    // Stored even while the line is hidden, so a combo that breaks and climbs back to the same
    // value (3, then 0, then 3) still replays the grow.
    m_shownCombo = s.combo;
    m_shield->setVisible(s.hasShield);
}
