/*
 * Shows the end-of-run dialog. ZunoResultSummary decides the title, colour, lines, button label
 * and action from the state, and this code turns those into a card with stars or an error icon and
 * one button. Each button runs its action and removes the dialog route. show completes when the
 * route emits closed.
 */
#include "app/features/games/zuno/presentation/widgets/zuno_result_dialog.h"

#include "app/core/theme/app_colors.h"
#include "app/core/utils/app_logger.h"
#include "app/features/games/zuno/presentation/controllers/zuno_controller.h"
#include "app/features/games/zuno/presentation/widgets/zuno_dialog_card.h"
#include "app/features/games/zuno/presentation/widgets/zuno_result_summary.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <qcoro/qcorosignal.h>

#include <QPointer>

namespace {

const IconGlyph kFastForward{IconStyle::filled, QStringLiteral("fast_forward")};

// Builds three stars: the first `filled` are amber and the rest grey, so 2 gives amber, amber,
// grey. The summary has already clamped the count to 0..3.
QWidget *starRow(int filled)
{
    auto *row = new ScaledBox(QBoxLayout::LeftToRight);
    row->setObjectName(QStringLiteral("zunoResultStars"));
    row->setAccessibleName(QStringLiteral("%1 of 3 stars").arg(filled)); // the row is read once, not star by star
    row->box()->setDesignSpacing(4);
    row->box()->addStretch();
    for (int i = 0; i < 3; ++i) {
        auto *star = new AppIcon(AppIcons::star, 44, i < filled ? ZunoResultSummary::amber() : AppColors::grey400());
        star->setObjectName(i < filled ? QStringLiteral("zunoStarFilled") : QStringLiteral("zunoStarEmpty"));
        row->box()->addWidget(star);
    }
    row->box()->addStretch();
    return row;
}

AppText *line(const QString &text, QColor color)
{
    auto *label = new AppText(text, AppTextVariant::bodyLarge);
    label->setTextAlign(Qt::AlignHCenter);
    label->setColor(color);
    return label;
}

} // namespace

QCoro::Task<void> ZunoResultDialog::show(QWidget *context, ZunoState state, std::shared_ptr<ZunoController> controller)
{
    Navigator *nav = Navigator::rootOf(context);
    if (!nav) {
        AppLogger::w(QStringLiteral("ZunoResultDialog: no navigator above the view"));
        co_return;
    }
    const ZunoResultSummary summary = ZunoResultSummary::of(state);
    QPointer<Navigator> guard(nav);
    auto holder = std::make_shared<QPointer<Route>>();
    auto *card = new ZunoDialogCard(std::nullopt, summary.title, summary.titleColor);
    card->setObjectName(QStringLiteral("zunoResultDialog"));
    if (summary.win) {
        card->addContent(starRow(summary.filledStars));
        for (const QString &text : summary.lines)
            card->addContent(line(text, AppColors::grey800()));
    } else {
        auto *icon = new AppIcon(AppIcons::error, 56, AppColors::red());
        card->addContent(icon);
        card->box()->setAlignment(icon, Qt::AlignHCenter);
        // value(0) gives an empty string rather than failing when the list is empty.
        card->addContent(line(summary.lines.value(0), AppColors::grey800()));
    }

    // The controller is reached through a weak pointer that is locked at tap time; if the
    // controller is gone, the button only closes the dialog.
    const std::weak_ptr<ZunoController> weakController = controller;
    auto close = [guard, holder]() {
        if (guard && *holder)
            guard->removeRoute(*holder);
    };
    switch (summary.action) {
    case ZunoResultSummary::Action::home:
        // The dialog route is removed first, and then the navigator pops once more to leave the
        // puzzle screen.
        card->setButton(AppIcons::home, summary.buttonLabel, AppColors::blue(), [guard, close]() {
            close();
            if (guard)
                guard->pop(); // leaves the puzzle screen
        });
        break;
    case ZunoResultSummary::Action::nextLevel:
        // nextLevel runs before the close, so the puzzle has already moved on when the dialog
        // disappears.
        card->setButton(kFastForward, summary.buttonLabel, AppColors::blue(), [weakController, close]() {
            if (auto c = weakController.lock())
                c->nextLevel();
            close();
        });
        break;
    case ZunoResultSummary::Action::tryAgain:
        card->setButton(AppIcons::refresh, summary.buttonLabel, AppColors::grey600(), [weakController, close]() {
            if (auto c = weakController.lock())
                c->reset();
            close();
        });
        break;
    }
    // Passes false where the hint dialog passes true; the header notes that this dialog stays open
    // on a tap outside or Escape.
    Route *route = nav->pushDialog(card, false);
    *holder = route;
    co_await qCoro(route, &Route::closed);
}
