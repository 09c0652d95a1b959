#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_submit_dialog.h"

#include "app/core/theme/app_colors.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_palette.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "app/shared/widgets/modals/modal_container.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>

namespace {

// The pale green circle with the check.
class SubmitDialogBadge : public ScaledWidget {
public:
    SubmitDialogBadge() { setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); }
    QSize sizeHint() const override { return QSize(px(64), px(64)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::withOpacity(QuizV2Palette::submitGreen(), 0.10));
        p.drawEllipse(QRectF(rect()));
        const double s = pxf(36);
        AppIcon::paint(p, QRectF((width() - s) / 2, (height() - s) / 2, s, s), QStringLiteral("check"), s,
                       QuizV2Palette::submitGreen());
    }
};

AppPressedContainer *submitDialogButton(const QString &label, QColor text, QColor face, QColor edge, std::function<void()> onTap)
{
    auto *t = new AppText(label, AppTextVariant::titleMedium);
    t->setFontWeight(700);
    t->setColor(text);
    t->setTextAlign(Qt::AlignHCenter);
    t->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *button = new AppPressedContainer(t, face);
    button->setObjectName(QStringLiteral("quizV2Submit_") + label);
    button->setAccessibleName(label);
    button->setShadowColor(edge);
    button->setRadius(16);
    button->setPadding(QMarginsF(12, 16, 12, 16));
    button->setOnTap(std::move(onTap));
    return button;
}

} // namespace

QWidget *QuizV2SubmitDialog::show(QWidget *context, std::function<void()> onConfirm)
{
    auto *column = new ScaledBox(QBoxLayout::TopToBottom);
    column->setObjectName(QStringLiteral("quizV2SubmitDialog"));
    column->box()->setDesignSpacing(12);
    column->box()->addWidget(new SubmitDialogBadge, 0, Qt::AlignHCenter);
    auto *title = new AppText(QStringLiteral("Submit Quiz?"), AppTextVariant::headlineSmall);
    title->setFontWeight(700);
    title->setTextAlign(Qt::AlignHCenter);
    column->box()->addWidget(title);
    auto *body = new AppText(QStringLiteral("Are you sure you want to finish and submit your answers now?"),
                             AppTextVariant::bodyMedium);
    body->setColor(AppColors::grey600());
    body->setTextAlign(Qt::AlignHCenter);
    column->box()->addWidget(body);
    column->box()->addDesignSpacing(8);
    auto *row = new DesignBox(QBoxLayout::LeftToRight);
    row->setDesignSpacing(16);
    row->addWidget(submitDialogButton(QStringLiteral("Keep Reviewing"), AppColors::grey900(), QuizV2Palette::keepReviewingFace(),
                                      QuizV2Palette::keepReviewingEdge(), [] { ContextExtensions::removeModal(); }),
                   1);
    row->addWidget(submitDialogButton(QStringLiteral("Submit Now"), AppColors::white(), QuizV2Palette::submitGreen(),
                                      QuizV2Palette::submitGreenEdge(),
                                      [onConfirm] {
                                          ContextExtensions::removeModal();
                                          if (onConfirm)
                                              onConfirm();
                                      }),
                   1);
    column->box()->addLayout(row);
    auto *card = new ModalContainer(column, true, [] { ContextExtensions::removeModal(); });
    ContextExtensions::showModal(context, card, ModalAlignment::center);
    return card;
}
