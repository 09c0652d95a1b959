#pragma once

#include "app/features/games/zuno/domain/models/zuno_state.h"
#include "app/shared/widgets/layout/scaled_box.h"

#include <memory>

class AppIcon;
class AppPressedContainer;
class AppText;
class ZunoController;

// The run and reset controls on a white rounded bar. Both are inactive while a program runs (a run cannot
// be stopped).
class ZunoControlBar : public ScaledBox {
    Q_OBJECT
public:
    ZunoControlBar(ZunoState state, std::shared_ptr<ZunoController> controller, bool wide, QWidget *parent = nullptr);

    void setState(const ZunoState &state);
    AppPressedContainer *resetButton() const { return m_reset; }
    AppPressedContainer *runButton() const { return m_run; }
    AppText *runLabel() const { return m_runLabel; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::weak_ptr<ZunoController> m_controller;
    AppPressedContainer *m_reset;
    AppPressedContainer *m_run;
    AppIcon *m_runIcon;
    AppText *m_runLabel;
    bool m_running = false;
};
