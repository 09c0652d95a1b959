/*
 * Wraps a child widget and, on the first show only, posts a check to the event loop. If the
 * upgrader reports a newer store version and the root navigator still exists, it pushes a modal
 * card with "Maybe Later" and "Update Now" buttons. The pushed route is held in a guarded pointer
 * so both buttons remove that same dialog. QPointer captures keep the posted check and both button
 * actions from touching this widget after it is destroyed.
 */
#include "app/shell/startup/my_upgrade_alert.h"

#include "app/core/utils/guarded_zone.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/core/services/update_service.h"
#include "app/core/theme/app_theme.h"
#include "app/core/utils/event_dispatch.h"
#include "app/shared/widgets/buttons/app_button.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/modals/modal_container.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

MyUpgradeAlert::MyUpgradeAlert(std::shared_ptr<MyUpgrader> upgrader, QPointer<Navigator> rootNavigator, QWidget *child,
                               QWidget *parent)
    : PassThroughHost(child, parent), m_upgrader(std::move(upgrader)), m_navigator(rootNavigator)
{
}

void MyUpgradeAlert::showEvent(QShowEvent *event)
{
    PassThroughHost::showEvent(event);
    // m_asked limits the check to one per widget, even if it is hidden and shown again.
    if (m_asked)
        return;
    m_asked = true;
    QPointer<MyUpgradeAlert> self(this);
    // Posting lets the show event return before any dialog is pushed; the guard drops the call if
    // the widget is gone by then.
    postToEventLoop([self] {
        if (self)
            self->ask();
    });
}

void MyUpgradeAlert::ask()
{
    // With no upgrader, no update or no navigator, no dialog is built at all.
    if (!m_upgrader || !m_upgrader->isUpdateAvailable() || !m_navigator)
        return;
    auto *card = new ScaledBox;
    card->setObjectName(QStringLiteral("UpgradeDialog"));
    card->box()->setDesignMargins(0);
    card->box()->setDesignSpacing(12);
    auto *icon = new AppIcon(QStringLiteral("system_update"), 50);
    icon->setColor(card->theme().colorScheme.primary);
    card->box()->addWidget(icon, 0, Qt::AlignHCenter);
    auto *title = new AppText(QStringLiteral("Update Available 🚀"), AppTextVariant::titleLarge);
    title->setFontWeight(700);
    card->box()->addWidget(title);
    auto *text = new AppText(QStringLiteral("A new version of Vantrel Zuzu is ready for you! Update now to get the latest "
                                            "features and improvements."),
                             AppTextVariant::bodyMedium);
    text->setTextAlign(Qt::AlignHCenter);
    card->box()->addWidget(text);
    auto *row = new ScaledBox(QBoxLayout::LeftToRight);
    row->box()->setDesignSpacing(8);
    row->box()->addStretch();
    QPointer<MyUpgradeAlert> self(this);
    // Removes only the route this alert pushed, and does nothing once that route or the navigator
    // no longer exists.
    auto close = [self] {
        if (self && self->m_navigator && self->m_route)
            self->m_navigator->removeRoute(self->m_route);
    };
    auto *later = new AppButton(QStringLiteral("Maybe Later"), close, AppButtonVariant::text);
    later->setAccessibleName(QStringLiteral("Maybe Later"));
    auto *update = new AppButton(QStringLiteral("Update Now"), [close] {
        close();
        // The dialog is closed first; the store launch then runs as a separate guarded task, so
        // the click handler does not wait for it.
        spawnGuarded([]() { return UpdateService::launchStore(); });
    });
    update->setAccessibleName(QStringLiteral("Update Now"));
    row->box()->addWidget(later);
    row->box()->addWidget(update);
    card->box()->addWidget(row);
    auto *container = new ModalContainer(card, false);
    m_route = m_navigator->pushDialog(container, false);
}
