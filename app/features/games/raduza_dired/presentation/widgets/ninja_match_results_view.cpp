/*
 * Builds the one-off results page of a finished duel from a single NinjaMultiplayerData: the
 * outcome headline, a scoreboard card with a score line and three stat rows, and a back button.
 * Every text is fixed at construction and nothing updates it later. The content column sits in a
 * transparent scroll area that placeChildren keeps centred and no wider than kMaxWidth. The page
 * announces the result once to screen readers.
 */
#include "app/features/games/raduza_dired/presentation/widgets/ninja_match_results_view.h"

#include "app/shared/widgets/layout/page_scroll.h"

#include "app/features/games/raduza_dired/domain/services/ninja_match_texts.h"
#include "app/features/games/raduza_dired/presentation/widgets/end_overlay_parts.h"
#include "app/features/games/raduza_dired/presentation/widgets/ninja_palette.h"
#include "app/shared/widgets/accessibility/live_region.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/multiplayer/match_result_headline.h"
#include "app/shared/widgets/painting/painted_widget.h"
#include "app/shared/widgets/typography/app_text.h"
#include "app/shared/widgets/typography/styled_text.h"

#include <QFrame>
#include <QPainter>
#include <QScrollArea>

namespace {

AppText *resultsText(const QString &text, double size, QColor colour, Qt::Alignment align, int weight = 700)
{
    return styledText(text, {.size = size, .weight = weight, .colour = colour, .align = align});
}

} // namespace

NinjaMatchResultsView::NinjaMatchResultsView(const NinjaMultiplayerData &state, std::optional<QString> localUserId,
                                             bool isTablet, std::function<void()> onBack, QWidget *parent)
    : ScaledWidget(parent), m_scroll(new QScrollArea(this)), m_column(new QWidget)
{
    setObjectName(QStringLiteral("NinjaMatchResultsView"));
    // The outcome is decided from the state and the local user's id, and it picks both the
    // headline's emoji and its title.
    const MatchOutcome outcome = ninja_match_texts::outcome(state, localUserId);
    const double body = isTablet ? 20 : 16;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    setUpPageScroll(m_scroll);
    m_scroll->viewport()->setAutoFillBackground(false);

    auto *column = new DesignBox(QBoxLayout::TopToBottom, m_column);
    column->setDesignMargins(24);
    column->setDesignSpacing(isTablet ? 20 : 14);
    // Stretches above and below centre the content vertically when it is shorter than the view.
    column->addStretch(1);
    m_headline = new MatchResultHeadline(ninja_match_texts::resultEmoji(state, outcome),
                                         ninja_match_texts::resultTitle(state, outcome),
                                         {.emojiSize = isTablet ? 110.0 : 80.0, .titleSize = isTablet ? 40.0 : 28.0});
    column->addWidget(m_headline);
    column->addWidget(resultsText(QStringLiteral("Raduza Dired Duel Scoreboard"), body, ninja_palette::cardText(),
                                  Qt::AlignHCenter, 600));

    auto *card = new PaintedWidget([](QPainter &p, const PaintedWidget &card) {
        // The scoreboard's card: dark, rounded.
        p.setPen(Qt::NoPen);
        p.setBrush(ninja_palette::darkCard());
        p.drawRoundedRect(QRectF(card.rect()), card.pxf(20), card.pxf(20));
    });
    auto *cardBox = new DesignBox(QBoxLayout::TopToBottom, card);
    cardBox->setDesignMargins(isTablet ? 28 : 20);
    cardBox->setDesignSpacing(12);
    // A default-built tally stands in for a missing side, so the card shows that type's default
    // figures for it.
    const PlayerGameState none;
    const PlayerGameState &me = state.playerState ? *state.playerState : none;
    const PlayerGameState &them = state.opponentState ? *state.opponentState : none;
    m_scoreLine = resultsText(QStringLiteral("Score: %1 vs %2").arg(me.score).arg(them.score), isTablet ? 30 : 24,
                              Qt::white, Qt::AlignHCenter, 900);
    cardBox->addWidget(m_scoreLine);
    auto *divider = PaintedWidget::filled(ninja_palette::darkButton());
    divider->setFixedHeight(2);
    cardBox->addWidget(divider);
    // Each row holds the label, the learner's value and the opponent's value; the label also
    // serves as the lookup key for row().
    const QList<std::tuple<QString, QString, QString>> rows{
        {QStringLiteral("Accuracy"), ninja_match_texts::accuracy(me.totalHits, me.totalMisses),
         ninja_match_texts::accuracy(them.totalHits, them.totalMisses)},
        {QStringLiteral("Total Correct"), QString::number(me.totalHits), QString::number(them.totalHits)},
        {QStringLiteral("Total Misses"), QString::number(me.totalMisses), QString::number(them.totalMisses)},
    };
    for (const auto &[label, mine, theirs] : rows) {
        auto *line = new DesignBox(QBoxLayout::LeftToRight);
        auto *mineText = resultsText(mine, body + 2, ninja_palette::blue(), Qt::AlignLeft, 800);
        auto *theirText = resultsText(theirs, body + 2, ninja_palette::purple(), Qt::AlignRight, 800);
        // Widths split 1:2:1, with the label taking the middle half.
        line->addWidget(mineText, 1);
        line->addWidget(resultsText(label, body, ninja_palette::cardText(), Qt::AlignHCenter, 600), 2);
        line->addWidget(theirText, 1);
        cardBox->addLayout(line);
        // Keyed by label, so a repeated label would replace the earlier entry; the three labels
        // here are distinct.
        m_rows.insert(label, {mineText, theirText});
    }
    column->addWidget(card);
    // onBack may be empty, in which case the button does nothing.
    m_back = end_overlay::button(QStringLiteral("Back to Menu"), ninja_palette::orange(), Qt::white,
                                 [onBack = std::move(onBack)] {
                                     if (onBack)
                                         onBack();
                                 });
    column->addWidget(m_back);
    column->addStretch(1);
    // Announced once at construction, with the same title the headline shows.
    LiveRegion::announce(this, QStringLiteral("%1 Score: %2 vs %3")
                                   .arg(ninja_match_texts::resultTitle(state, outcome))
                                   .arg(me.score)
                                   .arg(them.score));
    // Set after the column is filled; with widgetResizable on, the column takes the viewport's
    // width.
    m_scroll->setWidget(m_column);
    // The scroll area fills what it is given; the duel's page shows through the column.
    m_column->setAutoFillBackground(false);
}

QPair<QString, QString> NinjaMatchResultsView::row(const QString &label) const
{
    const auto it = m_rows.find(label);
    // An unknown label gives a pair of empty strings.
    if (it == m_rows.end())
        return {};
    return {it->first->text(), it->second->text()};
}

void NinjaMatchResultsView::placeChildren()
{
    // The width is capped at kMaxWidth design units and centred: at scale 1 a 1000 px page gives a
    // 700 px column at x 150, and a 400 px page uses all 400 px at x 0.
    const int columnWidth = std::min(width(), px(kMaxWidth));
    m_scroll->setGeometry((width() - columnWidth) / 2, 0, columnWidth, height());
}
