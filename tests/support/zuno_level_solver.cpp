/*
 * Test helpers for Zuno levels: converting grids to and from one-letter text, building block
 * programs from letters, running a program under fake time while recording each report, and
 * searching a level for a shortest winning program. The text helpers share one letter table, and
 * program and findWinningProgram both create blocks through block, whose static counter gives each
 * block a new id. runOnFakeTime advances fake time itself to step the interpreter through its
 * pauses, and findWinningProgram searches breadth-first over position and coins collected.
 */
#include "tests/support/zuno_level_solver.h"

#include "app/features/games/zuno/domain/models/direction.h"
#include "app/features/games/zuno/domain/services/zuno_interpreter.h"
#include "tests/support/fake_time.h"

#include <QHash>

#include <deque>
#include <stdexcept>

using namespace std::chrono_literals;

// Returns '?' only for a value that none of the listed enumerators matches.
QChar tileChar(TileType type)
{
    switch (type) {
    case TileType::start: return u'S';
    case TileType::goal: return u'G';
    case TileType::wall: return u'#';
    case TileType::coin: return u'*';
    case TileType::gap: return u'o';
    case TileType::empty: return u'.';
    }
    return u'?';
}

// Each string becomes one row, and nothing checks that rows have equal lengths; any letter outside
// the table throws invalid_argument, e.g. {"S.x"} throws at 'x'.
TileGrid gridFromText(const QStringList &rows)
{
    TileGrid grid;
    for (const auto &text : rows) {
        QList<TileType> row;
        for (QChar c : text) {
            switch (c.unicode()) {
            case 'S': row.append(TileType::start); break;
            case 'G': row.append(TileType::goal); break;
            case '#': row.append(TileType::wall); break;
            case '*': row.append(TileType::coin); break;
            case 'o': row.append(TileType::gap); break;
            case '.': row.append(TileType::empty); break;
            default: throw std::invalid_argument("gridFromText: unknown tile");
            }
        }
        grid.append(row);
    }
    return grid;
}

// Every row ends in a newline, the last one too, e.g. a single row start, empty, goal gives
// "S.G\n".
QString gridToText(const TileGrid &grid)
{
    QString text;
    for (const auto &row : grid) {
        for (TileType tile : row)
            text += tileChar(tile);
        text += u'\n';
    }
    return text;
}

// Fields come in a fixed order: id, width x height, maxBlocks, comma-joined block names, hint,
// then the grid text. The last three go through one multi-argument arg call, which substitutes
// them all at once, so a '%' in the hint or grid is never replaced by a later argument.
QString canonicalLevelText(const Level &level)
{
    QStringList blocks;
    for (BlockType type : level.availableBlocks)
        blocks << blockTypeName(type);
    return QStringLiteral("level %1\nsize %2x%3\nmaxBlocks %4\nblocks %5\nhint %6\n%7")
        .arg(level.id)
        .arg(level.width())
        .arg(level.height())
        .arg(level.maxBlocks)
        .arg(blocks.join(u','), level.hint, gridToText(level.grid));
}

// The id is the running count followed by the type's name, so the third block made anywhere in the
// test program starts with "3". The counter is shared by every call, so ids are unique within a
// run but depend on call order.
Block block(BlockType type, QList<Block> children)
{
    static int counter = 0;
    return Block{QStringLiteral("%1%2").arg(++counter).arg(blockTypeName(type)), type, std::move(children)};
}

Block ifPathAhead(QList<Block> children) { return block(BlockType::ifPathAhead, std::move(children)); }

// Each letter becomes one top-level block with a new id, e.g. "RRP" gives moveRight, moveRight,
// pickUp; any other letter throws invalid_argument.
QList<Block> program(const QString &letters)
{
    QList<Block> blocks;
    for (QChar c : letters) {
        switch (c.unicode()) {
        case 'U': blocks.append(block(BlockType::moveForward)); break;
        case 'D': blocks.append(block(BlockType::moveDown)); break;
        case 'L': blocks.append(block(BlockType::moveLeft)); break;
        case 'R': blocks.append(block(BlockType::moveRight)); break;
        case 'u': blocks.append(block(BlockType::jumpUp)); break;
        case 'd': blocks.append(block(BlockType::jumpDown)); break;
        case 'l': blocks.append(block(BlockType::jumpLeft)); break;
        case 'r': blocks.append(block(BlockType::jumpRight)); break;
        case 'P': blocks.append(block(BlockType::pickUp)); break;
        default: throw std::invalid_argument("program: unknown letter");
        }
    }
    return blocks;
}

// The callbacks hold record and time by reference, which is sound only because the interpreter and
// its task are locals that end with this call.
RunRecord runOnFakeTime(const TileGrid &grid, const QList<Block> &blocks, const AvatarState &start)
{
    FakeTime time;
    RunRecord record;
    ZunoInterpreter interpreter(
        grid,
        [&](const AvatarState &avatar) {
            record.steps.push_back(avatar);
            // stepTimes grows with steps, so stepTimes[i] is the fake elapsed count when steps[i]
            // was reported.
            record.stepTimes.push_back(time.elapsed().count());
        },
        [&](const QString &result) {
            record.results << result;
            // results keeps every result, but only the latest one's time is kept.
            record.resultTime = time.elapsed().count();
        },
        time);
    auto task = interpreter.run(blocks, start);
    // Every block pauses once, so a run never needs more pauses than the block cap allows.
    for (int i = 0; i <= ZunoInterpreter::kMaxBlocksPerRun + 1 && !task.isReady(); ++i)
        time.advance(ZunoInterpreter::kStepPause);
    // False when the task was still pending after the last advance, which lets a test tell a run
    // that stalls from one that ended.
    record.finished = task.isReady();
    return record;
}

namespace {

// A search node: a cell plus a bitmask of coins picked up, where bit i stands for the coin with
// index i. The same cell with different masks counts as a different node.
struct SearchState {
    int x;
    int y;
    quint32 collected;
    bool operator==(const SearchState &) const = default;
};

// Found by QHash through argument-dependent lookup in this namespace.
size_t qHash(const SearchState &s, size_t seed = 0) noexcept { return qHashMulti(seed, s.x, s.y, s.collected); }

} // namespace

std::optional<QList<Block>> findWinningProgram(const Level &level)
{
    const TileGrid &grid = level.grid;
    // Coins are numbered in row-major order, e.g. coins at (2,0) and (1,1) get 0 and 1, which
    // makes allCoins 0b11 = 3. With no coins allCoins is 0, so reaching the goal is enough to win.
    QHash<Position, int> coinIndex;
    for (int y = 0; y < level.height(); ++y)
        for (int x = 0; x < level.width(); ++x)
            if (grid[y][x] == TileType::coin)
                coinIndex.insert(Position{x, y}, static_cast<int>(coinIndex.size()));
    const quint32 allCoins = (1u << coinIndex.size()) - 1;
    // Cells off the grid give nullopt, so enterable rejects any move or jump that leaves the
    // board.
    auto tile = [&](int x, int y) -> std::optional<TileType> {
        if (x < 0 || y < 0 || x >= level.width() || y >= level.height())
            return std::nullopt;
        return grid[y][x];
    };
    auto enterable = [&](int x, int y) {
        const auto t = tile(x, y);
        return t && *t != TileType::wall && *t != TileType::gap;
    };

    // The search always starts at (0,0) with nothing collected, wherever the level's start tile
    // lies.
    const SearchState origin{0, 0, 0};
    QHash<SearchState, std::pair<SearchState, BlockType>> cameFrom;
    // The origin maps to itself. Its block type is never read, because the walk back stops at the
    // origin.
    cameFrom.insert(origin, {origin, BlockType::pickUp});
    std::deque<SearchState> queue{origin};
    while (!queue.empty()) {
        const SearchState state = queue.front();
        queue.pop_front();
        // In breadth-first order the first winning state popped needs the fewest blocks. Walking
        // cameFrom back and prepending each step's type returns the blocks in run order.
        if (tile(state.x, state.y) == TileType::goal && state.collected == allCoins) {
            QList<Block> found;
            for (SearchState s = state; !(s == origin); s = cameFrom.value(s).first)
                found.prepend(block(cameFrom.value(s).second));
            return found;
        }
        for (BlockType type : level.availableBlocks) {
            SearchState next = state;
            switch (type) {
            // moveForward lowers y, so it moves up a row. Jumps shift two cells, and only the
            // landing cell is checked, so a jump passes over a wall or gap.
            case BlockType::moveForward: next.y -= 1; break;
            case BlockType::moveDown: next.y += 1; break;
            case BlockType::moveLeft: next.x -= 1; break;
            case BlockType::moveRight: next.x += 1; break;
            case BlockType::jumpUp: next.y -= 2; break;
            case BlockType::jumpDown: next.y += 2; break;
            case BlockType::jumpLeft: next.x -= 2; break;
            case BlockType::jumpRight: next.x += 2; break;
            // pickUp on a cell with no coin, or with a coin already taken, leaves next equal to
            // state, which cameFrom already holds, so that step is dropped.
            case BlockType::pickUp:
                if (coinIndex.contains(Position{state.x, state.y}))
                    next.collected |= 1u << coinIndex.value(Position{state.x, state.y});
                break;
            // ifPathAhead is never used, so every program found is flat.
            case BlockType::ifPathAhead: continue;
            }
            // pickUp stays on the current cell, which was already enterable.
            if (type != BlockType::pickUp && !enterable(next.x, next.y))
                continue;
            // Each state is queued only once; the first path that reaches it is a shortest one.
            if (cameFrom.contains(next))
                continue;
            cameFrom.insert(next, {state, type});
            queue.push_back(next);
        }
    }
    return std::nullopt;
}
