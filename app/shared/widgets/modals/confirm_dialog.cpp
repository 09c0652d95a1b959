/*
 * Builds the yes-or-no confirm card and runs it as a dialog route on the root navigator.
 * ConfirmDialogLook's two presets fill the fields that differ between the plain and badged cards,
 * and ConfirmDialog lays them out in one column over a row of two equal buttons.
 * confirmDialogRoute pushes the card, ties each way of answering to closing the route with a
 * value, and awaits Route::closed. The askConfirmDialog overloads find the navigator and pick a
 * look, and showConfirmDialog turns a missing answer into false.
 */
#include "app/shared/widgets/modals/confirm_dialog.h"

#include "app/core/theme/theme_scope.h"
#include "app/core/utils/app_logger.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/modals/dialog_route_view.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/shared/widgets/painting/round_icon_badge.h"
#include "app/shared/widgets/typography/app_text.h"

#include <qcoro/qcorosignal.h>

#include <QPointer>

ConfirmDialogLook ConfirmDialogLook::standard(QString title, QString message, QString cancelLabel, QString confirmLabel,
                                              bool tablet)
{
    ConfirmDialogLook look;
    look.title = std::move(title);
    look.message = std::move(message);
    // Tablet sizes are larger throughout: radius 24 against 16, depth 5 against 3, vertical
    // padding 20 against 12 design units.
    look.buttonTextVariant = tablet ? AppTextVariant::titleLarge : AppTextVariant::titleMedium;
    look.buttonRadius = tablet ? 24 : 16;
    look.buttonDepth = tablet ? 5 : 3;
    const double buttonSpace = tablet ? 20 : 12;
    look.buttonPadding = QMarginsF(8, buttonSpace, 8, buttonSpace);
    // Cancel is drawn in greys, confirm in reds.
    look.cancel = {std::move(cancelLabel), AppColors::black87(), AppColors::grey100(), AppColors::grey300()};
    look.confirm = {std::move(confirmLabel), AppColors::red(), AppColors::red100(), AppColors::red200()};
    return look;
}

ConfirmDialogLook ConfirmDialogLook::badged(ConfirmBadgeLook badge, QString title, QString message)
{
    // Everything not set here keeps the default ConfirmDialogLook values, including the button
    // labels and colours.
    ConfirmDialogLook look;
    look.badge = std::move(badge);
    look.title = std::move(title);
    look.titleVariant = AppTextVariant::headlineSmall;
    look.titleWeight = 700;
    look.message = std::move(message);
    look.messageVariant = AppTextVariant::bodyMedium;
    look.spacing = 12;
    look.spaceAtTop = 0;
    look.spaceBelowTitle = 0;
    look.spaceAboveButtons = 8;
    look.buttonDepth = 4;
    return look;
}

namespace {

AppPressedContainer *confirmDialogButton(const ConfirmDialogLook &look, const ConfirmButtonLook &button,
                                         std::function<void()> onTap)
{
    auto *label = new AppText(button.label, look.buttonTextVariant);
    label->setTextAlign(Qt::AlignHCenter);
    label->setFontWeight(700);
    label->setColor(button.text);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *pressable = new AppPressedContainer(label, button.face);
    // A button gets an object name, the prefix plus its label, only when a prefix is set.
    if (!look.buttonNamePrefix.isEmpty())
        pressable->setObjectName(look.buttonNamePrefix + button.label);
    pressable->setAccessibleName(button.label);
    // The edge colour becomes the shadow under the raised face.
    pressable->setShadowColor(button.edge);
    pressable->setRadius(look.buttonRadius);
    pressable->setDepth(look.buttonDepth);
    pressable->setPadding(look.buttonPadding);
    pressable->setOnTap(std::move(onTap));
    return pressable;
}

} // namespace

ConfirmDialog::ConfirmDialog(const ConfirmDialogLook &look, std::function<void(bool)> onResult, QWidget *parent)
    : ModalContainer(nullptr, true, [onResult] { onResult(false); }, parent)
{
    setObjectName(look.objectName);
    auto *column = new ScaledBox(QBoxLayout::TopToBottom);
    DesignBox *box = column->box();
    box->setDesignSpacing(look.spacing);
    // Spacing is added only for positive values, so the badged preset's zeros add no gap beyond
    // the box's own spacing.
    if (look.spaceAtTop > 0)
        box->addDesignSpacing(look.spaceAtTop);
    if (look.badge) {
        const ConfirmBadgeLook &badge = *look.badge;
        // The badge sits centred above the title.
        box->addWidget(new RoundIconBadge(badge.icon, badge.accent, badge.size, badge.iconSize, badge.tintOpacity), 0,
                       Qt::AlignHCenter);
    }
    auto *title = new AppText(look.title, look.titleVariant);
    title->setFontWeight(look.titleWeight);
    title->setTextAlign(Qt::AlignHCenter);
    box->addWidget(title);
    if (look.spaceBelowTitle > 0)
        box->addDesignSpacing(look.spaceBelowTitle);
    auto *message = new AppText(look.message, look.messageVariant);
    message->setColor(look.messageColor);
    message->setTextAlign(Qt::AlignHCenter);
    box->addWidget(message);
    // An empty detail adds nothing; otherwise it goes in bold under the message.
    if (!look.detail.isEmpty()) {
        auto *detail = new AppText(look.detail, look.messageVariant);
        detail->setObjectName(QStringLiteral("ConfirmDialogDetail"));
        detail->setFontWeight(700);
        detail->setColor(AppColors::black87());
        detail->setTextAlign(Qt::AlignHCenter);
        box->addWidget(detail);
    }
    if (look.spaceAboveButtons > 0)
        box->addDesignSpacing(look.spaceAboveButtons);
    auto *row = new DesignBox(QBoxLayout::LeftToRight);
    row->setDesignSpacing(look.buttonSpacing);
    m_cancel = confirmDialogButton(look, look.cancel, [onResult] { onResult(false); });
    m_confirm = confirmDialogButton(look, look.confirm, [onResult] { onResult(true); });
    // A stretch of 1 on both gives the two buttons equal widths, cancel on the left.
    row->addWidget(m_cancel, 1);
    row->addWidget(m_confirm, 1);
    box->addLayout(row);
    setContentWidget(column);
}

namespace {

// Shows the card (wrapped, when `wrap` is given) as a dialog route of `nav` and waits for its answer.
QCoro::Task<std::optional<bool>> confirmDialogRoute(Navigator *nav, ConfirmDialogLook look,
                                                    std::function<QWidget *(ConfirmDialog *card)> wrap)
{
    QPointer<Navigator> guard(nav);
    auto routeHolder = std::make_shared<QPointer<Route>>();
    // Each answer closes the route with its value; the guard and the holder keep a late tap from
    // touching a deleted navigator or a route already gone.
    auto answer = [guard, routeHolder](bool value) {
        if (guard && *routeHolder)
            guard->removeRoute(*routeHolder, value);
    };
    auto *dialog = new ConfirmDialog(look, answer, nav);
    QWidget *content = wrap ? wrap(dialog) : dialog;
    // A wrapped card gets a transparent barrier since the wrapper draws what surrounds the card; a
    // bare card gets the dimmed one.
    Route *route = nav->pushDialog(content, true, wrap ? Navigator::DialogBarrier::transparent : Navigator::DialogBarrier::dimmed);
    *routeHolder = route;
    // Put away (a tap outside the card, Escape) it answers no, as its close button does: only a question that went
    // with its navigator or the routes under it goes unanswered.
    if (auto *view = qobject_cast<DialogRouteView *>(route->view()))
        view->setOnBarrierTap([answer] { answer(false); });
    const QVariant result = co_await qCoro(route, &Route::closed);
    // An invalid value means the route closed without an answer passed to removeRoute, as when it
    // was replaced; that yields no answer.
    if (!result.isValid())
        co_return std::nullopt;
    co_return result.toBool();
}

} // namespace

QCoro::Task<std::optional<bool>> askConfirmDialog(QWidget *context, QString confirmLabel, QString cancelLabel, QString message,
                                                  QString title, ConfirmTone tone)
{
    Navigator *nav = Navigator::rootOf(context);
    if (!nav) {
        AppLogger::w(QStringLiteral("showConfirmDialog: no navigator above the view"));
        co_return std::nullopt;
    }
    ConfirmDialogLook look = ConfirmDialogLook::standard(std::move(title), std::move(message), std::move(cancelLabel),
                                                         std::move(confirmLabel), ResponsiveLayout::isTablet(nav));
    // The primary tone swaps the red confirm for white text on the theme's primary colour and
    // drops the edge.
    if (tone == ConfirmTone::primary) {
        look.confirm.text = AppColors::white();
        look.confirm.face = ThemeScope::of(nav).primaryColor;
        look.confirm.edge.reset();
    }
    QCoro::Task<std::optional<bool>> asking = confirmDialogRoute(nav, std::move(look), {});
    co_return co_await std::move(asking);
}

QCoro::Task<std::optional<bool>> askConfirmDialog(QWidget *context, ConfirmDialogLook look,
                                                  std::function<QWidget *(ConfirmDialog *card)> wrap)
{
    Navigator *nav = Navigator::rootOf(context);
    if (!nav) {
        AppLogger::w(QStringLiteral("showConfirmDialog: no navigator above the view"));
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<bool>> asking = confirmDialogRoute(nav, std::move(look), std::move(wrap));
    co_return co_await std::move(asking);
}

QCoro::Task<bool> showConfirmDialog(QWidget *context, QString confirmLabel, QString cancelLabel, QString message,
                                    QString title, ConfirmTone tone)
{
    QCoro::Task<std::optional<bool>> asking =
        askConfirmDialog(context, std::move(confirmLabel), std::move(cancelLabel), std::move(message), std::move(title), tone);
    const std::optional<bool> answer = co_await std::move(asking);
    // No answer counts as a no.
    co_return answer.value_or(false);
}
