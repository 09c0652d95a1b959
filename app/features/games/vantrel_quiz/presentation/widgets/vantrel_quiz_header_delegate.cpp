/*
 * Builds the Vantrel Quiz header on the shared game sliver header. It takes the quiz's title,
 * description, picture, colours and taller expanded extent from a config made in one place, and
 * adds a history button. placeHistory puts that button opposite the back button. It runs at
 * construction, on every extentChanged and after every placeChildren pass, so the button follows
 * the header as it collapses or relays out.
 */
#include "app/features/games/vantrel_quiz/presentation/widgets/vantrel_quiz_header_delegate.h"

#include "app/features/games/vantrel_quiz/presentation/theme/quiz_palette.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/navigation/app_header_button.h"

namespace {

// Collects every fixed header setting; only the inset, the tablet flag and the navigation come
// from the caller.
GameSliverHeaderDelegate::Config vantrelQuizHeaderConfig(double topInset, bool tablet,
                                                         GameSliverHeaderDelegate::Navigation navigation)
{
    GameSliverHeaderDelegate::Config config;
    config.tag = VantrelQuizHeaderDelegate::kTag;
    config.title = QStringLiteral("Vantrel Quiz");
    config.description = QStringLiteral("Test your knowledge in Science, Technology, and Mathematics!");
    config.picture = QStringLiteral("assets/images/quiz.png");
    config.background = QuizPalette::headerFace();
    config.edge = QuizPalette::headerEdge();
    config.expanded = VantrelQuizHeaderDelegate::kExpanded;
    // Passed through as given to the shared header's config.
    config.descriptionFree = {140, 220};
    config.topInset = topInset;
    config.isTablet = tablet;
    config.navigation = std::move(navigation);
    return config;
}

} // namespace

VantrelQuizHeaderDelegate::VantrelQuizHeaderDelegate(AgeCategory category, double topInset, bool tablet,
                                                     Navigation navigation, std::function<void()> onHistory,
                                                     QWidget *parent)
    : GameSliverHeaderDelegate(vantrelQuizHeaderConfig(topInset, tablet, std::move(navigation)), parent),
      m_category(category),
      m_history(new AppHeaderButton(QStringLiteral("history"), std::move(onHistory), QuizPalette::nearBlack(), this))
{
    m_history->setObjectName(QStringLiteral("quizHistoryButton"));
    m_history->setAccessibleName(QStringLiteral("History"));
    // The history button takes the place where other games show their chip, so the chip is hidden
    // when the base header made one.
    if (chip())
        chip()->hide();
    connect(this, &GameSliverHeaderDelegate::extentChanged, this, [this] { placeHistory(); });
    placeHistory();
}

void VantrelQuizHeaderDelegate::placeChildren()
{
    // The base class places its own children first, so the back button's geometry read by
    // placeHistory is current.
    GameSliverHeaderDelegate::placeChildren();
    placeHistory();
}

void VantrelQuizHeaderDelegate::placeHistory()
{
    const QSize s = m_history->sizeHint();
    // Mirrors the back button at the other end of the top row.
    const QRect back = backButton() ? backButton()->geometry() : QRect(px(16), px(16), s.width(), s.height());
    // Mirrors the back button's left offset from the right edge. Example: width 400, back.x 16,
    // button width 40 gives x = 344, leaving 16 on the right.
    m_history->setGeometry(width() - back.x() - s.width(), back.y(), s.width(), s.height());
    // Raised so later-placed header children do not cover it.
    m_history->raise();
}
