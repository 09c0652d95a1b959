/*
 * Shows one puzzle from the puzzle controller's state: a top bar, the board, a block palette, the
 * program area in a bordered card, and run controls. m_shown keeps the last state drawn, and
 * render compares it with each new state. A level change rebuilds the grid, palette and block
 * limit; other changes only move the avatar, refresh the program and update the run controls. The
 * same pieces are moved between a narrow vertical layout and a wide two-column one whenever a show
 * or resize changes wantsWide. Back requests and the top bar open a quit modal; its Quit button
 * resets the controller and removes this page's route.
 */
#include "app/features/games/zuno/presentation/screens/zuno_screen.h"

#include "app/shared/widgets/layout/page_scroll.h"

#include "app/core/utils/guarded_zone.h"
#include "app/core/providers/provider_container.h"
#include "app/core/utils/app_logger.h"
#include "app/features/games/zuno/presentation/controllers/zuno_controller.h"
#include "app/features/games/zuno/presentation/providers/zuno_providers.h"
#include "app/features/games/zuno/presentation/theme/zuno_palette.h"
#include "app/features/games/zuno/presentation/widgets/block_palette.h"
#include "app/features/games/zuno/presentation/widgets/program_area.h"
#include "app/features/games/zuno/presentation/widgets/zuno_board.h"
#include "app/features/games/zuno/presentation/widgets/zuno_control_bar.h"
#include "app/features/games/zuno/presentation/widgets/zuno_result_dialog.h"
#include "app/features/games/zuno/presentation/widgets/zuno_top_bar.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "app/shared/widgets/modals/modal_container.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/shared/widgets/typography/app_text.h"

#include "app/core/theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Share of its column's width given to the board: 90% beside the program in the wide layout, 65%
// in the narrow one.
constexpr double kWideBoardShare = 0.9;
constexpr double kNarrowBoardShare = 0.65;

// The white card with a light grey border around the program.
class WorkspaceCard : public ScaledBox {
public:
    WorkspaceCard() : ScaledBox(QBoxLayout::TopToBottom) { box()->setDesignMargins(16); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        const double b = pxf(1);
        // Inset by half the pen width so the whole border line falls inside the widget and is not
        // clipped at the edges.
        shape.addRoundedRect(QRectF(rect()).adjusted(b / 2, b / 2, -b / 2, -b / 2), pxf(20), pxf(20));
        p.fillPath(shape, theme().colorScheme.surface);
        p.setPen(QPen(ZunoPalette::grey300(), b));
        p.drawPath(shape);
    }
};

// Wraps content in a frameless scroll area whose content follows its width; backgrounds are off at
// all three levels, so the screen fill and the workspace card's own paint show through.
QScrollArea *scrolling(QWidget *content)
{
    auto *area = new QScrollArea;
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    setUpPageScroll(area);
    area->viewport()->setAutoFillBackground(false);
    area->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return area;
}

// The label ignores the mouse so taps reach the pressed container; the button's accessible name is
// the label itself.
AppPressedContainer *modalButton(const QString &label, QColor color, std::function<void()> onTap)
{
    auto *text = new AppText(label, AppTextVariant::titleMedium);
    text->setFontWeight(800);
    text->setColor(Qt::white);
    text->setTextAlign(Qt::AlignHCenter);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *button = new AppPressedContainer(text, color);
    button->setAccessibleName(label);
    button->setPadding(QMarginsF(16, 12, 16, 12));
    button->setOnTap(std::move(onTap));
    return button;
}

} // namespace

ZunoScreen::ZunoScreen(ProviderContainer &container, int level, QWidget *parent)
    : ScaledWidget(parent), m_level(level)
{
    // Subscribed before they are read: an auto-disposed value nobody listens to would go at once.
    m_controllerSubscription = container.listen<std::shared_ptr<ZunoController>>(zunoControllerProvider, [](const auto &) {});
    m_progressSubscription =
        container.listen<std::shared_ptr<ZunoProgressController>>(zunoProgressControllerProvider, [](const auto &) {});
    m_controller = container.read(zunoControllerProvider);
    m_progress = container.read(zunoProgressControllerProvider);
    // m_shown starts as the state before loadLevel, so the first render sees a level change and
    // builds everything for the loaded level.
    m_shown = m_controller->state();
    setObjectName(QStringLiteral("ZunoScreen"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // The callback checks self, so a call that arrives after the screen is deleted does nothing.
    QPointer<ZunoScreen> self(this);
    m_topBar = new ZunoTopBar(m_shown, [self]() {
        if (self)
            self->showForfeitDialog();
    }, m_progress);
    root->addWidget(m_topBar);

    // Built with the narrow share; arrange sets the share that matches the layout actually used.
    m_board = new ZunoBoard(m_shown.level.grid, m_shown.avatar, kNarrowBoardShare);
    m_controlBar = new ZunoControlBar(m_shown, m_controller, false);
    m_paletteSlot = new ScaledBox(QBoxLayout::TopToBottom);
    replacePalette(m_shown);
    // The palette and program callbacks hold weak pointers, so they never keep the controller
    // alive; once it is gone, taps do nothing.
    const std::weak_ptr<ZunoController> weak = m_controller;
    m_program = new ProgramArea(
        m_shown.program, m_shown.level.maxBlocks,
        [weak](BlockType type, std::optional<int> parent) {
            if (auto c = weak.lock())
                c->addBlock(type, parent);
        },
        [weak](int index) {
            if (auto c = weak.lock())
                c->deleteBlock(index);
        });
    m_workspace = new WorkspaceCard;
    m_workspace->box()->addWidget(m_program);

    // The previous state is copied before m_shown is overwritten, so render can compare the two.
    connect(m_controller.get(), &NotifierBase::stateChanged, this, [this] {
        const ZunoState previous = m_shown;
        m_shown = m_controller->state();
        render(previous, m_shown);
    });

    // Builds the narrow layout at once and marks the screen arranged; later calls rebuild only
    // when the mode actually changes.
    arrange(false);
    // The level is loaded right after the first build.
    QMetaObject::invokeMethod(this, [self, level]() {
        if (self)
            self->m_controller->loadLevel(level);
    }, Qt::QueuedConnection);
}

ZunoScreen::~ZunoScreen()
{
    // The quit question goes with the puzzle it asks about.
    if (m_quitDialog)
        ContextExtensions::removeModal();
}

void ZunoScreen::render(const ZunoState &previous, const ZunoState &next)
{
    // Everything that depends on the level is rebuilt only when the level itself differs.
    if (previous.level != next.level) {
        m_topBar->setState(next);
        m_board->setGrid(next.level.grid, next.avatar);
        replacePalette(next);
        m_program->setMaxBlocks(next.level.maxBlocks);
    } else {
        m_topBar->setState(next); // keeps the hint's level current; shows nothing new
        m_board->setAvatar(next.avatar);
    }
    m_program->setProgram(next.program);
    // The control bar is touched only when a run starts or stops.
    if (previous.isRunning != next.isRunning)
        m_controlBar->setState(next);
    // The dialog opens only when a result message first appears, so later states that still carry
    // it do not open it again.
    if (next.resultMessage && !previous.resultMessage) {
        AppLogger::i(*next.resultMessage);
        spawnGuarded(ZunoResultDialog::show(this, next, m_controller));
    }
}

void ZunoScreen::replacePalette(const ZunoState &state)
{
    // Deleting the old palette also takes it out of the slot's layout; the new one goes into the
    // same slot, so the slot's place in the layout never changes.
    delete m_palette;
    const std::weak_ptr<ZunoController> weak = m_controller;
    m_palette = new BlockPalette(state.level.availableBlocks, [weak](BlockType type) {
        if (auto c = weak.lock())
            c->addBlock(type);
    });
    m_paletteSlot->box()->addWidget(m_palette);
}

bool ZunoScreen::wantsWide() const
{
    // Wide only on a tablet in landscape: a 1200x800 tablet is wide, the same tablet at 800x1200
    // is narrow.
    return ResponsiveLayout::isTablet(this) && width() > height();
}

void ZunoScreen::arrange(bool wide)
{
    // The first call always builds, because m_arranged starts false.
    if (m_arranged && wide == m_wide)
        return;
    m_arranged = true;
    m_wide = wide;
    // The pieces move into the new arrangement; the old one goes.
    for (QWidget *piece : {static_cast<QWidget *>(m_board), static_cast<QWidget *>(m_controlBar),
                           static_cast<QWidget *>(m_paletteSlot), static_cast<QWidget *>(m_workspace)})
        piece->setParent(nullptr);
    // The pieces were detached just before, so deleting the old body removes only its columns and
    // scroll areas, not the pieces themselves.
    delete m_body;
    m_board->setWidthShare(wide ? kWideBoardShare : kNarrowBoardShare);
    // The height limit is cleared here; in the wide layout the event filter sets it again from the
    // board viewport's height.
    m_board->setHeightLimit(std::nullopt);

    auto *body = new ScaledBox(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    body->setObjectName(wide ? QStringLiteral("zunoWideLayout") : QStringLiteral("zunoNarrowLayout"));
    if (wide) {
        body->box()->setDesignMargins(16, 0, 16, 16);
        body->box()->setDesignSpacing(16);
        auto *left = new ScaledBox(QBoxLayout::TopToBottom);
        left->box()->setDesignSpacing(12);
        auto *boardColumn = new ScaledBox(QBoxLayout::TopToBottom);
        boardColumn->box()->addStretch();
        boardColumn->box()->addWidget(m_board);
        boardColumn->box()->addStretch();
        m_boardScroll = scrolling(boardColumn);
        // Viewport resizes reach eventFilter, which caps the board to the visible height.
        m_boardScroll->viewport()->installEventFilter(this);
        // The board scroll takes the left column's spare height, and the control bar stays under
        // it.
        left->box()->addWidget(m_boardScroll, 1);
        left->box()->addWidget(m_controlBar);
        auto *rightColumn = new ScaledBox(QBoxLayout::TopToBottom);
        rightColumn->box()->setDesignSpacing(16);
        rightColumn->box()->addWidget(m_paletteSlot);
        rightColumn->box()->addWidget(m_workspace);
        rightColumn->box()->addStretch();
        body->box()->addWidget(left, 1);
        // With equal stretch factors, the board and the program columns share the width evenly.
        body->box()->addWidget(scrolling(rightColumn), 1);
    } else {
        body->box()->setDesignMargins(16, 0, 16, 12);
        body->box()->setDesignSpacing(12);
        auto *column = new ScaledBox(QBoxLayout::TopToBottom);
        column->box()->addWidget(m_board);
        column->box()->addDesignSpacing(10);
        column->box()->addWidget(m_paletteSlot);
        column->box()->addDesignSpacing(16);
        column->box()->addWidget(m_workspace);
        column->box()->addStretch();
        // In the narrow layout the board, palette and program scroll together, while the control
        // bar stays fixed below.
        body->box()->addWidget(scrolling(column), 1);
        body->box()->addWidget(m_controlBar);
    }
    m_body = body;
    // Added under the top bar with stretch 1, so it takes all the remaining height.
    static_cast<QVBoxLayout *>(layout())->addWidget(body, 1);
}

void ZunoScreen::resizeEvent(QResizeEvent *event)
{
    ScaledWidget::resizeEvent(event);
    // Runs on every resize; arrange returns at once unless the wide/narrow mode flips.
    arrange(wantsWide());
}

bool ZunoScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Beside the program the whole board stays in sight: it shrinks to the column's height when the width
    // share would make it taller.
    if (m_boardScroll && watched == m_boardScroll->viewport() && event->type() == QEvent::Resize)
        m_board->setHeightLimit(m_boardScroll->viewport()->height());
    // The event is always passed on, never consumed.
    return ScaledWidget::eventFilter(watched, event);
}

void ZunoScreen::showEvent(QShowEvent *event)
{
    ScaledWidget::showEvent(event);
    arrange(wantsWide());
    // m_hooked is set only once a route is found, so a show without a navigator or route tries
    // again next time.
    if (m_hooked)
        return;
    // A back request on this page asks whether to quit instead of leaving.
    if (Navigator *nav = Navigator::of(this))
        if (Route *route = nav->routeOf(this)) {
            m_hooked = true;
            QPointer<ZunoScreen> self(this);
            route->setOnPopAttempt([self]() {
                if (self)
                    self->showForfeitDialog();
                // Returning false refuses the pop, so the page stays until Quit removes it.
                return false;
            });
        }
}

void ZunoScreen::showForfeitDialog()
{
    QPointer<ZunoScreen> self(this);
    auto *column = new ScaledBox(QBoxLayout::TopToBottom);
    column->setObjectName(QStringLiteral("zunoQuitDialog"));
    auto *title = new AppText(QStringLiteral("Quit Level?"), AppTextVariant::headlineSmall);
    title->setFontFamily(QStringLiteral("din_rounded"));
    title->setFontWeight(800);
    title->setTextAlign(Qt::AlignHCenter);
    column->box()->addWidget(title);
    column->box()->addDesignSpacing(12);
    auto *message = new AppText(QStringLiteral("Are you sure you want to quit?"), AppTextVariant::bodyLarge);
    message->setColor(ZunoPalette::grey600());
    message->setTextAlign(Qt::AlignHCenter);
    column->box()->addWidget(message);
    column->box()->addDesignSpacing(24);
    auto *row = new DesignBox(QBoxLayout::LeftToRight);
    row->setDesignSpacing(12);
    // Resume only closes the modal; the puzzle state is untouched.
    auto *resume = modalButton(QStringLiteral("Resume"), ZunoPalette::grey500(), [] { ContextExtensions::removeModal(); });
    resume->setObjectName(QStringLiteral("zunoQuitResume"));
    // The modal is removed before leaving, so it does not stay above a page that is being closed.
    auto *quit = modalButton(QStringLiteral("Quit"), ZunoPalette::red(), [self] {
        ContextExtensions::removeModal();
        if (self)
            self->leave();
    });
    quit->setObjectName(QStringLiteral("zunoQuitQuit"));
    row->addWidget(resume, 1);
    row->addWidget(quit, 1);
    column->box()->addLayout(row);
    // Held through a QPointer, so the destructor removes the modal only while this column still
    // exists.
    m_quitDialog = column;
    // The callback handed to the container only removes the modal, like Resume, and never leaves
    // the page.
    ContextExtensions::showModal(this, new ModalContainer(column, true, [] { ContextExtensions::removeModal(); }),
                                 ModalAlignment::center);
}

void ZunoScreen::leave()
{
    // The controller is reset first, and that happens even when no navigator is found and the page
    // stays.
    m_controller->reset();
    Navigator *nav = Navigator::of(this);
    if (!nav)
        return;
    // Closes this page by its own handle, whatever lies above it.
    if (Route *route = nav->routeOf(this))
        nav->removeRoute(route);
}

void ZunoScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The only background fill, because the scroll areas and their viewports are all transparent.
    p.fillRect(rect(), theme().scaffoldBackgroundColor);
}
