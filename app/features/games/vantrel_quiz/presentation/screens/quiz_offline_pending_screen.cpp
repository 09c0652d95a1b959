/*
 * Builds the fixed offline notice: an image, a bold title, an explanatory paragraph and the Return
 * Home button, all in one column capped at 520 design pixels. The outer layout centres that column
 * both ways. The callback passed in goes straight to the button. The screen keeps no other state
 * and paints only the theme's scaffold colour behind the column.
 */
#include "app/features/games/vantrel_quiz/presentation/screens/quiz_offline_pending_screen.h"

#include "app/core/theme/app_theme.h"
#include "app/features/games/vantrel_quiz/presentation/theme/quiz_palette.h"
#include "app/shared/widgets/buttons/app_button.h"
#include "app/shared/widgets/images/asset_image.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>
#include <QVBoxLayout>

QuizOfflinePendingScreen::QuizOfflinePendingScreen(std::function<void()> onReturnHome, QWidget *parent)
    : ScaledWidget(parent), m_button(new AppButton(QStringLiteral("Return Home"), std::move(onReturnHome)))
{
    setObjectName(QStringLiteral("quizOfflinePendingScreen"));
    auto *column = new ScaledBox(QBoxLayout::TopToBottom);
    column->setMaximumWidth(px(520));
    column->box()->setDesignSpacing(16);
    column->box()->addWidget(new AssetImage(QStringLiteral("assets/images/no_internet.png"), 180), 0, Qt::AlignHCenter);
    auto *title = new AppText(QStringLiteral("No Internet Connection"), AppTextVariant::headlineSmall);
    title->setFontWeight(800);
    title->setColor(QuizPalette::selection());
    title->setTextAlign(Qt::AlignHCenter);
    column->box()->addWidget(title);
    auto *text = new AppText(QStringLiteral("Your answers have been safely saved. We will calculate your final score and "
                                            "global rank as soon as your network is restored."),
                             AppTextVariant::bodyLarge);
    text->setTextAlign(Qt::AlignHCenter);
    column->box()->addWidget(text);
    // These 8 design pixels add to the column's 16-pixel spacing, so the button sits 24 below the
    // text.
    column->box()->addDesignSpacing(8);
    m_button->setObjectName(QStringLiteral("quizReturnHome"));
    column->box()->addWidget(m_button);
    auto *layout = new QVBoxLayout(this);
    // Equal stretches above and below centre the column vertically. The horizontal alignment
    // centres it across the width.
    layout->addStretch(1);
    layout->addWidget(column, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

void QuizOfflinePendingScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), theme().scaffoldBackgroundColor);
}
