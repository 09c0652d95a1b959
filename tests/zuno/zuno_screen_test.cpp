#include "app/features/games/zuno/presentation/widgets/block_palette.h"
#include "app/features/games/zuno/presentation/widgets/program_area.h"
#include "app/features/games/zuno/presentation/widgets/zuno_board.h"
#include "app/features/games/zuno/presentation/widgets/zuno_control_bar.h"
#include "app/features/games/zuno/presentation/widgets/zuno_top_bar.h"
#include "tests/zuno/zuno_screen_harness.h"

#include <gtest/gtest.h>

TEST(ZunoScreenPictures, ListAndEmptyPuzzle)
{
    for (QSize size : {QSize(1280, 720), QSize(540, 960)}) {
        ZunoScreenHarness h(size);
        h.router->go(QStringLiteral("/game/zuno"));
        h.settle();
        ASSERT_TRUE(h.list());
        h.save(QStringLiteral("game-zuno-list"));
        h.router->push(QStringLiteral("/game/zuno/play?section=1&level=3"));
        h.settle();
        ASSERT_TRUE(h.puzzle());
        h.save(QStringLiteral("game-zuno-play-empty"));
        h.puzzle()->controller()->addBlock(BlockType::ifPathAhead);
        h.puzzle()->controller()->addBlock(BlockType::moveRight);
        h.puzzle()->controller()->addBlock(BlockType::moveRight, 0);
        h.save(QStringLiteral("game-zuno-play-built"));
    }
}
TEST(ZunoDebug, Geometry)
{
    ZunoScreenHarness h;
    h.router->go(QStringLiteral("/game/zuno"));
    h.settle();
    h.router->push(QStringLiteral("/game/zuno/play?level=3"));
    qDebug() << "after push" << h.router->navigator()->routeCount() << h.router->currentLocation();
    QCoreApplication::processEvents();
    qDebug() << "after events" << h.router->navigator()->routeCount() << h.router->currentLocation();
    FakeTime::flush();
    qDebug() << "after flush" << h.router->navigator()->routeCount() << h.router->currentLocation();
    h.settle();
    for (Route *r : h.router->navigator()->routes())
        qDebug() << r->view() << r->view()->isVisible() << r->view()->geometry();
    qDebug() << h.router->currentTransition();
    h.save("dbg");
}
