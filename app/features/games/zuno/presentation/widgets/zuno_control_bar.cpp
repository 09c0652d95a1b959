/*
 * Builds the row of reset and run buttons and mirrors the running state in them. Both buttons
 * reach the controller through a weak reference, so a tap after the controller is gone does
 * nothing. setState switches the buttons between their idle look and a greyed, disabled one while
 * a program runs, and paintEvent draws the bar's rounded surface behind them.
 */
#include "app/features/games/zuno/presentation/widgets/zuno_control_bar.h"

#include "app/core/utils/guarded_zone.h"
#include "app/features/games/zuno/presentation/controllers/zuno_controller.h"
#include "app/features/games/zuno/presentation/theme/zuno_palette.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>
#include <QPainterPath>

ZunoControlBar::ZunoControlBar(ZunoState state, std::shared_ptr<ZunoController> controller, bool wide, QWidget *parent)
    : ScaledBox(QBoxLayout::LeftToRight, parent), m_controller(controller)
{
    setObjectName(QStringLiteral("zunoControlBar"));
    // A wide bar gets 16 units of margin, otherwise 12.
    box()->setDesignMargins(wide ? 16 : 12);
    box()->setDesignSpacing(12);

    auto *resetIcon = new AppIcon(QStringLiteral("refresh"), 28, Qt::white);
    // Presses on the icon pass through to the button around it.
    resetIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_reset = new AppPressedContainer(resetIcon, ZunoPalette::grey600());
    m_reset->setObjectName(QStringLiteral("zunoResetButton"));
    m_reset->setAccessibleName(QStringLiteral("Reset"));
    m_reset->setPadding(QMarginsF(14, 12, 14, 12));
    // The lambda holds its own copy of the weak reference; lock() gives null once the controller
    // is destroyed, and then the tap does nothing.
    m_reset->setOnTap([weak = m_controller]() {
        if (auto c = weak.lock())
            c->reset();
    });
    box()->addWidget(m_reset, 0, Qt::AlignVCenter);

    auto *runRow = new ScaledBox(QBoxLayout::LeftToRight);
    runRow->box()->setDesignSpacing(8);
    runRow->box()->addStretch();
    m_runIcon = new AppIcon(QStringLiteral("play_arrow"), 28, Qt::white);
    runRow->box()->addWidget(m_runIcon, 0, Qt::AlignVCenter);
    m_runLabel = new AppText(QStringLiteral("RUN PROGRAM"), AppTextVariant::titleMedium);
    m_runLabel->setObjectName(QStringLiteral("zunoRunLabel"));
    m_runLabel->setFontFamily(QStringLiteral("din_rounded"));
    m_runLabel->setFontWeight(800);
    m_runLabel->setColor(Qt::white);
    runRow->box()->addWidget(m_runLabel, 0, Qt::AlignVCenter);
    runRow->box()->addStretch();
    // The whole row ignores the mouse, so its icon and label never take a press from the run
    // button.
    runRow->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_run = new AppPressedContainer(runRow, ZunoPalette::green());
    m_run->setObjectName(QStringLiteral("zunoRunButton"));
    m_run->setAccessibleName(QStringLiteral("RUN PROGRAM"));
    m_run->setPadding(QMarginsF(16, 12, 16, 12));
    // The result of runProgram is handed to spawnGuarded instead of being waited on inside the
    // tap.
    m_run->setOnTap([weak = m_controller]() {
        if (auto c = weak.lock())
            spawnGuarded(c->runProgram());
    });
    // Stretch 1 gives the run button all the width the reset button leaves.
    box()->addWidget(m_run, 1, Qt::AlignVCenter);
    // Applies the initial state, so a bar built while a program runs starts disabled.
    setState(state);
}

void ZunoControlBar::setState(const ZunoState &state)
{
    const bool running = state.isRunning;
    m_running = running;
    // Both buttons are disabled and greyed while running, so neither a reset nor a second run can
    // be started then.
    m_reset->setEnabled(!running);
    m_reset->setColor(running ? ZunoPalette::grey400() : ZunoPalette::grey600());
    m_run->setEnabled(!running);
    m_run->setColor(running ? ZunoPalette::grey400() : ZunoPalette::green());
    m_runIcon->setName(running ? QStringLiteral("stop") : QStringLiteral("play_arrow"));
    const QString label = running ? QStringLiteral("RUNNING...") : QStringLiteral("RUN PROGRAM");
    m_runLabel->setText(label);
    // The accessible name follows the visible label.
    m_run->setAccessibleName(label);
}

void ZunoControlBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), pxf(20), pxf(20));
    // Only the background is painted here, a rounded rectangle with 20-unit scaled corners; the
    // buttons draw themselves over it.
    p.fillPath(shape, theme().colorScheme.surface);
}
