#pragma once

#include "app/core/utils/subscription.h"
#include "app/features/games/zuno/domain/models/zuno_state.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPointer>

#include <memory>

class BlockPalette;
class ProgramArea;
class ProviderContainer;
class QScrollArea;
class ScaledBox;
class ZunoBoard;
class ZunoControlBar;
class ZunoController;
class ZunoProgressController;
class ZunoTopBar;

// One puzzle: the board with the robot, the palette, the program being built and the run controls under a
// top bar. Everything shown comes from the puzzle controller; a state change updates only the parts it
// changes. Back requests ask whether to quit the level.
class ZunoScreen : public ScaledWidget {
    Q_OBJECT
public:
    ZunoScreen(ProviderContainer &container, int level, QWidget *parent = nullptr);
    ~ZunoScreen() override;

    std::shared_ptr<ZunoController> controller() const { return m_controller; }
    bool isWide() const { return m_wide; }
    ZunoTopBar *topBar() const { return m_topBar; }
    ZunoControlBar *controlBar() const { return m_controlBar; }
    BlockPalette *palette() const { return m_palette; }
    ProgramArea *programArea() const { return m_program; }
    ZunoBoard *board() const { return m_board; }

    // The "Quit Level?" modal.
    void showForfeitDialog();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_level;
    std::shared_ptr<ZunoController> m_controller;
    std::shared_ptr<ZunoProgressController> m_progress;
    ZunoState m_shown;
    bool m_wide = false;
    bool m_arranged = false;
    bool m_hooked = false;

    ZunoTopBar *m_topBar = nullptr;
    ZunoControlBar *m_controlBar = nullptr;
    ZunoBoard *m_board = nullptr;
    BlockPalette *m_palette = nullptr;
    ProgramArea *m_program = nullptr;
    ScaledBox *m_paletteSlot = nullptr;
    ScaledBox *m_workspace = nullptr;
    QPointer<QWidget> m_body;
    QPointer<QScrollArea> m_boardScroll; // wide layout only
    QPointer<QWidget> m_quitDialog;

    void render(const ZunoState &previous, const ZunoState &next);
    void replacePalette(const ZunoState &state);
    void arrange(bool wide);
    bool wantsWide() const;
    void leave();

    // Both keep their controllers alive while the screen is shown; the progress controller must outlive a
    // run's win so that it can store the stars.
    Subscription m_controllerSubscription;
    Subscription m_progressSubscription;
};
