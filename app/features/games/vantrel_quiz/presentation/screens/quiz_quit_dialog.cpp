#include "app/features/games/vantrel_quiz/presentation/screens/quiz_quit_dialog.h"

#include "app/features/games/vantrel_quiz/presentation/theme/quiz_palette.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "app/shared/widgets/modals/modal_container.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>

namespace {

// The round badge with the red warning sign.
class QuizQuitDialogBadge : public ScaledWidget {
public:
    QuizQuitDialogBadge() { setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); }
    QSize sizeHint() const override { return QSize(px(72), px(72)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::withOpacity(QuizPalette::warningRed(), 0.12));
        p.drawEllipse(QRectF(rect()));
        const double s = width() * 0.5;
        AppIcon::paint(p, QRectF((width() - s) / 2, (height() - s) / 2, s, s), QStringLiteral("warning"), s,
                       QuizPalette::warningRed());
    }
};

AppPressedContainer *quizQuitDialogButton(const QString &label, QColor text, QColor face, std::function<void()> onTap)
{
    auto *t = new AppText(label, AppTextVariant::titleMedium);
    t->setFontWeight(700);
    t->setColor(text);
    t->setTextAlign(Qt::AlignHCenter);
    t->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *button = new AppPressedContainer(t, face);
    button->setObjectName(QStringLiteral("quizQuit") + label);
    button->setAccessibleName(label);
    button->setPadding(QMarginsF(16, 14, 16, 14));
    button->setOnTap(std::move(onTap));
    return button;
}

} // namespace

void QuizQuitDialog::show(QWidget *context, std::function<void()> onQuit)
{
    auto *column = new ScaledBox(QBoxLayout::TopToBottom);
    column->setObjectName(QStringLiteral("quizQuitDialog"));
    column->box()->setDesignSpacing(12);
    column->box()->addWidget(new QuizQuitDialogBadge, 0, Qt::AlignHCenter);
    auto *title = new AppText(QStringLiteral("Quit the Quiz?"), AppTextVariant::headlineSmall);
    title->setFontWeight(800);
    title->setTextAlign(Qt::AlignHCenter);
    column->box()->addWidget(title);
    auto *body = new AppText(QStringLiteral("If you leave now, all your answers will be lost and your attempt will be "
                                            "forfeited. You cannot retake the quiz this week."),
                             AppTextVariant::bodyMedium);
    body->setColor(QuizPalette::grey());
    body->setTextAlign(Qt::AlignHCenter);
    column->box()->addWidget(body);
    column->box()->addDesignSpacing(8);
    auto *row = new DesignBox(QBoxLayout::LeftToRight);
    row->setDesignSpacing(12);
    row->addWidget(quizQuitDialogButton(QStringLiteral("Stay"), QuizPalette::nearBlack(), AppColors::grey200(),
                                        [] { ContextExtensions::removeModal(); }),
                   1);
    row->addWidget(quizQuitDialogButton(QStringLiteral("Quit"), QuizPalette::warningRed(), AppColors::red50(),
                                        [onQuit] {
                                            ContextExtensions::removeModal();
                                            if (onQuit)
                                                onQuit();
                                        }),
                   1);
    column->box()->addLayout(row);
    ContextExtensions::showModal(context, new ModalContainer(column, true, [] { ContextExtensions::removeModal(); }),
                                 ModalAlignment::center);
}
