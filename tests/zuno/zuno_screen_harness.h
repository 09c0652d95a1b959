#pragma once

#include "app/core/db/app_database.h"
#include "app/core/providers/database_provider.h"
#include "app/features/games/zuno/presentation/providers/zuno_providers.h"
#include "app/features/games/zuno/presentation/screens/zuno_home_screen.h"
#include "app/features/games/zuno/presentation/screens/zuno_screen.h"
#include "app/features/games/zuno/presentation/widgets/block_drag_data.h"
#include "app/features/games/zuno/presentation/widgets/zuno_board.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/run_task.h"
#include "tests/support/screen_harness.h"
#include "tests/zuno/zuno_test_fixture.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QVariantAnimation>

#include <memory>

// The real router over the real route table in a window, on fake time, with the puzzle tables in a
// temporary database and progress reports counted.
struct ZunoScreenHarness : ScreenRoot {
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("db.sqlite")));
    std::shared_ptr<CountingPlayRecorder> recorder = std::make_shared<CountingPlayRecorder>();
    ShellContext context{QStringLiteral("http://127.0.0.1:1"),
                         {overrideWithValue(databaseProvider, db),
                          overrideWithValue(playRecorderProvider, std::shared_ptr<PlayRecorder>(recorder))}};

    explicit ZunoScreenHarness(QSize size = QSize(1280, 720))
    {
        openRoot(context.container, {.size = size, .location = {}, .snackBars = false});
    }
    ~ZunoScreenHarness()
    {
        closeFromHome();
        runTask(db->close());
    }

    // Ends page fades, lets queued work and database jobs finish.
    void settle() override
    {
        for (int i = 0; i < 3; ++i) {
            endPageFade();
            if (OverlayModal *modal = ContextExtensions::currentModal())
                if (modal->animation())
                    modal->animation()->setCurrentTime(modal->animation()->duration());
            // The robot's moves run on the animation clock: pictures show where they end.
            for (ZunoBoard *board : window.findChildren<ZunoBoard *>())
                for (QVariantAnimation *move : {board->slideAnimation(), board->turnAnimation()})
                    if (move->state() == QAbstractAnimation::Running)
                        move->setCurrentTime(move->duration());
            runTask(db->run([](DbSession &) {}));
            FakeTime::flush();
            QCoreApplication::processEvents();
            // A finished fade removes its layer by a deferred delete, which processEvents leaves alone.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    void advance(std::chrono::milliseconds by)
    {
        context.time->advance(by);
        settle();
    }

    ZunoHomeScreen *list() const { return qobject_cast<ZunoHomeScreen *>(topScreen()); }
    ZunoScreen *puzzle() const { return qobject_cast<ZunoScreen *>(topScreen()); }
    // The dialog route on top, if any.
    QWidget *dialog() const
    {
        Route *top = router->navigator()->topRoute();
        return top && top->kind() == Route::Kind::dialog ? top->view() : nullptr;
    }

    // A real click at the centre of `w`, scrolled into view first.
    void tap(QWidget *w)
    {
        ASSERT_TRUE(w);
        click(w);
        settle();
    }

    void save(const QString &name)
    {
        settle();
        saveScreen(window, QStringLiteral("%1/%2-%3x%4.png").arg(screensDir(), name).arg(window.width()).arg(window.height()));
    }
};

// Drags `type` onto the widget under `pos` (window coordinates) as Qt delivers a drop: enter, move, drop
// on the deepest widget there, each passed up to the first zone that takes it. Returns whether it was taken.
inline bool dropAt(QWidget &window, QPoint pos, const QMimeData &data)
{
    QWidget *target = window.childAt(pos);
    if (!target)
        return false;
    const QPoint local = target->mapFrom(&window, pos);
    QDragEnterEvent enter(local, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(local, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(local), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}
