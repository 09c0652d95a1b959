/*
 * Opens the level's hint as a dialog on the nearest navigator and waits until it closes. Without a
 * navigator it logs a warning and returns at once. The state is taken by value, so the coroutine
 * keeps its own copy while it is suspended.
 */
#include "app/features/games/zuno/presentation/widgets/zuno_hint_dialog.h"

#include "app/core/theme/app_colors.h"
#include "app/core/utils/app_logger.h"
#include "app/features/games/zuno/presentation/widgets/zuno_dialog_card.h"
#include "app/features/games/zuno/presentation/widgets/zuno_result_summary.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/shared/widgets/typography/app_text.h"

#include <qcoro/qcorosignal.h>

#include <QPointer>

QCoro::Task<void> ZunoHintDialog::show(QWidget *context, ZunoState state)
{
    Navigator *nav = Navigator::rootOf(context);
    if (!nav) {
        AppLogger::w(QStringLiteral("ZunoHintDialog: no navigator above the view"));
        co_return;
    }
    QPointer<Navigator> guard(nav);
    // The button's callback is built before the route exists, so it shares this holder, which is
    // filled right after pushDialog. The QPointers inside make a tap do nothing once the navigator
    // or the route is gone.
    auto holder = std::make_shared<QPointer<Route>>();
    auto *card = new ZunoDialogCard(AppIcons::lightBulb, QStringLiteral("HINT"), ZunoResultSummary::amber());
    card->setObjectName(QStringLiteral("zunoHintDialog"));
    auto *hint = new AppText(state.level.hint, AppTextVariant::bodyLarge);
    hint->setTextAlign(Qt::AlignHCenter);
    hint->setColor(AppColors::grey800());
    card->addContent(hint);
    card->setButton(AppIcons::tick, QStringLiteral("GOT IT"), AppColors::blue(), [guard, holder]() {
        if (guard && *holder)
            guard->removeRoute(*holder);
    });
    Route *route = nav->pushDialog(card, true);
    *holder = route;
    co_await qCoro(route, &Route::closed);
}
