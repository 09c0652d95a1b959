#include "app/shared/widgets/modals/confirm_dialog.h"

#include "app/core/theme/app_colors.h"
#include "app/core/utils/app_logger.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/shared/widgets/typography/app_text.h"

#include <qcoro/qcorosignal.h>

#include <QPointer>

AppPressedContainer *ConfirmDialog::questionButton(const QString &label, bool isConfirm, double radius, double depth,
                                                   double verticalSpace, AppTextVariant variant, std::function<void()> onTap)
{
    auto *text = new AppText(label, variant);
    text->setTextAlign(Qt::AlignHCenter);
    text->setFontWeight(700);
    text->setColor(isConfirm ? AppColors::red() : AppColors::black87());
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *button = new AppPressedContainer(text, isConfirm ? AppColors::red100() : AppColors::grey100());
    button->setShadowColor(isConfirm ? AppColors::red200() : AppColors::grey300());
    button->setRadius(radius);
    button->setDepth(depth);
    button->setSmoothing(0.9);
    button->setPadding(QMarginsF(8, verticalSpace, 8, verticalSpace));
    button->setOnTap(std::move(onTap));
    return button;
}

namespace {
QWidget *confirmContent(const QString &title, const QString &message, QWidget *&cancelOut, QWidget *&confirmOut,
                        const QString &cancelLabel, const QString &confirmLabel, bool tablet,
                        const std::function<void(bool)> &onResult)
{
    auto *column = new ScaledBox(QBoxLayout::TopToBottom);
    column->box()->addDesignSpacing(8);
    auto *titleText = new AppText(title, AppTextVariant::headlineMedium);
    titleText->setFontWeight(900);
    titleText->setTextAlign(Qt::AlignHCenter);
    column->box()->addWidget(titleText);
    column->box()->addDesignSpacing(16);
    auto *messageText = new AppText(message, AppTextVariant::titleMedium);
    messageText->setColor(AppColors::black54());
    messageText->setTextAlign(Qt::AlignHCenter);
    column->box()->addWidget(messageText);
    column->box()->addDesignSpacing(36);
    auto *row = new DesignBox(QBoxLayout::LeftToRight);
    row->setDesignSpacing(20);
    const AppTextVariant variant = tablet ? AppTextVariant::titleLarge : AppTextVariant::titleMedium;
    auto *cancel = ConfirmDialog::questionButton(cancelLabel, false, tablet ? 24 : 16, tablet ? 5 : 3, tablet ? 20 : 12,
                                                 variant, [onResult] { onResult(false); });
    auto *confirm = ConfirmDialog::questionButton(confirmLabel, true, tablet ? 24 : 16, tablet ? 5 : 3, tablet ? 20 : 12,
                                                  variant, [onResult] { onResult(true); });
    row->addWidget(cancel, 1);
    row->addWidget(confirm, 1);
    column->box()->addLayout(row);
    cancelOut = cancel;
    confirmOut = confirm;
    return column;
}
} // namespace

ConfirmDialog::ConfirmDialog(const QString &title, const QString &message, const QString &cancelLabel,
                             const QString &confirmLabel, std::function<void(bool)> onResult, QWidget *parent)
    : ModalContainer(nullptr, true, [onResult] { onResult(false); }, parent)
{
    QWidget *cancel = nullptr, *confirm = nullptr;
    // The width class is asked of the parent, where the dialog will be shown.
    const bool tablet = ResponsiveLayout::isTablet(parent);
    QWidget *content = confirmContent(title, message, cancel, confirm, cancelLabel, confirmLabel, tablet, onResult);
    m_cancel = static_cast<AppPressedContainer *>(cancel);
    m_confirm = static_cast<AppPressedContainer *>(confirm);
    setContentWidget(content);
}

QCoro::Task<bool> showConfirmDialog(QWidget *context, QString confirmLabel, QString cancelLabel, QString message,
                                    QString title)
{
    Navigator *nav = Navigator::rootOf(context);
    if (!nav) {
        AppLogger::w(QStringLiteral("showConfirmDialog: no navigator above the view"));
        co_return false;
    }
    QPointer<Navigator> guard(nav);
    auto routeHolder = std::make_shared<QPointer<Route>>();
    auto *dialog = new ConfirmDialog(title, message, cancelLabel, confirmLabel, [guard, routeHolder](bool value) {
        if (guard && *routeHolder)
            guard->removeRoute(*routeHolder, value);
    }, nav);
    Route *route = nav->pushDialog(dialog, true);
    *routeHolder = route;
    const QVariant result = co_await qCoro(route, &Route::closed);
    co_return result.isValid() && result.toBool();
}
