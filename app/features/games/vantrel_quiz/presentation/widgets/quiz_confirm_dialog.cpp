#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_confirm_dialog.h"

#include "app/core/theme/app_colors.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "app/shared/widgets/modals/modal_container.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>

namespace {

// The pale round badge with the icon in the accent colour.
class QuizConfirmDialogBadge : public ScaledWidget {
public:
    QuizConfirmDialogBadge(const QuizConfirmDialogContent &content)
        : m_icon(content.icon), m_accent(content.accent), m_size(content.badgeSize), m_opacity(content.badgeOpacity),
          m_iconSize(content.iconSize)
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return QSize(px(m_size), px(m_size)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::withOpacity(m_accent, m_opacity));
        p.drawEllipse(QRectF(rect()));
        const double s = pxf(m_iconSize);
        AppIcon::paint(p, QRectF((width() - s) / 2, (height() - s) / 2, s, s), m_icon, s, m_accent);
    }

private:
    QString m_icon;
    QColor m_accent;
    double m_size;
    double m_opacity;
    double m_iconSize;
};

AppPressedContainer *quizConfirmDialogButton(const QuizConfirmDialogContent &content, const QuizConfirmDialogButton &spec,
                                             std::function<void()> onTap)
{
    auto *t = new AppText(spec.label, AppTextVariant::titleMedium);
    t->setFontWeight(700);
    t->setColor(spec.text);
    t->setTextAlign(Qt::AlignHCenter);
    t->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *button = new AppPressedContainer(t, spec.face);
    button->setObjectName(content.buttonNamePrefix + spec.label);
    button->setAccessibleName(spec.label);
    if (spec.edge)
        button->setShadowColor(spec.edge);
    button->setPadding(content.buttonPadding);
    button->setOnTap(std::move(onTap));
    return button;
}

} // namespace

QWidget *showQuizConfirmDialog(QWidget *context, const QuizConfirmDialogContent &content, std::function<void()> onConfirm)
{
    auto *column = new ScaledBox(QBoxLayout::TopToBottom);
    column->setObjectName(content.objectName);
    column->box()->setDesignSpacing(12);
    column->box()->addWidget(new QuizConfirmDialogBadge(content), 0, Qt::AlignHCenter);
    auto *title = new AppText(content.title, AppTextVariant::headlineSmall);
    title->setFontWeight(content.titleWeight);
    title->setTextAlign(Qt::AlignHCenter);
    column->box()->addWidget(title);
    auto *message = new AppText(content.message, AppTextVariant::bodyMedium);
    message->setColor(content.messageColor);
    message->setTextAlign(Qt::AlignHCenter);
    column->box()->addWidget(message);
    column->box()->addDesignSpacing(8);
    auto *row = new DesignBox(QBoxLayout::LeftToRight);
    row->setDesignSpacing(content.buttonSpacing);
    row->addWidget(quizConfirmDialogButton(content, content.cancel, [] { ContextExtensions::removeModal(); }), 1);
    row->addWidget(quizConfirmDialogButton(content, content.confirm,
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
