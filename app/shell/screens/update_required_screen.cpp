/*
 * Builds a centred column of icon, title, message, note and buttons, and keeps the message text in
 * step with the app update gate. The constructor fills the message once through showGate and
 * connects showGate to the gate's stateChanged, so later changes rewrite the text. Both button
 * callbacks capture weak pointers, so a button never keeps the updater or the gate alive and does
 * nothing once they are gone.
 */
#include "app/shell/screens/update_required_screen.h"

#include "app/core/utils/guarded_zone.h"
#include "app/core/providers/app_update_gate_provider.h"
#include "app/core/providers/desktop_updater_provider.h"
#include "app/core/theme/app_theme.h"
#include "app/shared/screens/centred_column.h"
#include "app/shared/widgets/buttons/app_button.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

UpdateRequiredScreen::UpdateRequiredScreen(ProviderContainer &container, QWidget *parent)
    : AppScaffold(nullptr, QMarginsF(16, 0, 16, 0), parent), m_gate(container.read(appUpdateGateProvider)),
      m_updater(container.read(desktopUpdaterProvider))
{
    setObjectName(QStringLiteral("UpdateRequiredScreen"));
    auto *column = new CentredColumn(480);
    column->addItem(new AppIcon(QStringLiteral("system_update"), 56), 0, false);
    auto *title = new AppText(QStringLiteral("Update needed"), AppTextVariant::headlineSmall);
    title->setTextAlign(Qt::AlignHCenter);
    column->addItem(title, 16);
    m_message = new AppText(QString(), AppTextVariant::bodyMedium);
    m_message->setTextAlign(Qt::AlignHCenter);
    column->addItem(m_message, 12);
    auto *note = new AppText(QStringLiteral("On a school computer, ask your teacher to update the app."), AppTextVariant::bodySmall);
    note->setTextAlign(Qt::AlignHCenter);
    column->addItem(note, 8);
    // "Update now" is added only when the updater is enabled. Otherwise m_updateNow stays null,
    // and that null also sets the space above "Try again" to 24 instead of 8.
    if (m_updater->isEnabled()) {
        std::weak_ptr<DesktopUpdater> updater = m_updater;
        m_updateNow = new AppButton(QStringLiteral("Update now"), [updater] {
            if (auto u = updater.lock())
                spawnGuarded([u]() { return u->checkNow(); });
        });
        m_updateNow->setAccessibleName(QStringLiteral("Update now"));
        column->addItem(m_updateNow, 24);
    }
    std::weak_ptr<AppUpdateGate> gate = m_gate;
    m_tryAgain = new AppButton(QStringLiteral("Try again"), [gate] {
        if (auto g = gate.lock())
            g->retry();
    }, AppButtonVariant::text);
    m_tryAgain->setAccessibleName(QStringLiteral("Try again"));
    column->addItem(m_tryAgain, m_updateNow ? 8 : 24);
    setBody(column);
    connect(m_gate.get(), &AppUpdateGate::stateChanged, this, &UpdateRequiredScreen::showGate);
    // Called once here because stateChanged only reports later changes.
    showGate();
}

QString UpdateRequiredScreen::messageFor(const std::optional<QString> &minVersion)
{
    // When the gate gives a minimum version, the message names it; otherwise it asks for the
    // latest version.
    if (minVersion)
        return QStringLiteral("This version of Vantrel Zuzu is no longer supported. Install version ") + *minVersion
            + QStringLiteral(" or later to keep playing.");
    return QStringLiteral("This version of Vantrel Zuzu is no longer supported. Install the latest version to keep playing.");
}

QString UpdateRequiredScreen::message() const { return m_message->text(); }

void UpdateRequiredScreen::showGate()
{
    const std::optional<UpdateRequired> &state = m_gate->state();
    // A gate with no state yields the message without a version.
    m_message->setText(messageFor(state ? state->minVersion : std::nullopt));
}
