/*
 * Builds the question's button row: an optional square previous-arrow container, then the supplied
 * next button, which takes all remaining width through stretch 1. The arrow stays hidden until
 * setOnPrevious receives a callable. setTablet resizes the icon, corner radius and padding
 * together, and the constructor calls it last so the first sizes match the flag passed in.
 */
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_nav_buttons.h"

#include "app/core/theme/app_colors.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_next_button.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_palette.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/typography/app_icon.h"

QuizV2NavButtons::QuizV2NavButtons(QuizNextButton *next, bool tablet, QWidget *parent)
    : ScaledBox(QBoxLayout::LeftToRight, parent), m_next(next)
{
    setAutoFillBackground(false);
    m_arrow = new AppIcon(QStringLiteral("arrow_back"), 18, AppColors::grey900());
    // The icon ignores the mouse so presses reach the container around it.
    m_arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_previous = new AppPressedContainer(m_arrow, AppColors::white());
    m_previous->setObjectName(QStringLiteral("quizV2Previous"));
    m_previous->setAccessibleName(QStringLiteral("Previous question"));
    m_previous->setShadowColor(QuizV2Palette::previousEdge());
    // The action is read at tap time, so a later setOnPrevious takes effect without reconnecting;
    // an empty action makes the tap do nothing.
    m_previous->setOnTap([this] {
        if (m_onPrevious)
            m_onPrevious();
    });
    m_previous->hide();
    box()->setDesignSpacing(12);
    box()->addWidget(m_previous, 0, Qt::AlignVCenter);
    box()->addWidget(m_next, 1);
    setTablet(tablet);
}

void QuizV2NavButtons::setTablet(bool tablet)
{
    // For example, tablet gives icon 24, radius 24 and padding 20 on every side; otherwise 18, 18
    // and 16.
    m_arrow->setIconSize(tablet ? 24 : 18);
    m_previous->setRadius(tablet ? 24 : 18);
    const double pad = tablet ? 20 : 16;
    m_previous->setPadding(QMarginsF(pad, pad, pad, pad));
}

void QuizV2NavButtons::setOnPrevious(std::function<void()> onPrevious)
{
    m_onPrevious = std::move(onPrevious);
    // Visibility follows whether the function holds a target, so nullptr or an empty std::function
    // hides the arrow.
    m_previous->setVisible(static_cast<bool>(m_onPrevious));
}
