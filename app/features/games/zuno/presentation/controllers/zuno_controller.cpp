/*
 * Keeps the puzzle screen's state in a notifier and changes it only through copies. Loading resets
 * the state to a level's start, edits rebuild the program list and are ignored during a run, and
 * runProgram hands a fresh interpreter the grid, program and robot. The interpreter's reports come
 * back through onStep and onResult behind a QPointer, and a win becomes stars plus a spawned save
 * on the progress controller. An idle timer counts the seconds played and stands still while a run
 * or its result is shown.
 */
#include "app/features/games/zuno/presentation/controllers/zuno_controller.h"

#include "app/core/utils/guarded_zone.h"
#include "app/features/games/zuno/domain/services/level_data.h"
#include "app/features/games/zuno/domain/services/zuno_interpreter.h"
#include "app/features/games/zuno/domain/services/zuno_star_rule.h"

#include <QPointer>
#include <QSet>

namespace {

// Holds the interpreter and the timer factory for as long as the run needs them.
QCoro::Task<void> runOwned(std::shared_ptr<ZunoInterpreter> interpreter, std::shared_ptr<TimerFactory> timers,
                           QList<Block> program, AvatarState avatar)
{
    // The interpreter holds the timer factory only by reference, so this frame's shares of both
    // keep them alive until the run ends, even when the controller goes first.
    auto run = interpreter->run(std::move(program), std::move(avatar));
    co_await std::move(run);
    (void)timers;
}

void collectIds(const QList<Block> &blocks, QSet<QString> &ids)
{
    for (const Block &b : blocks) {
        ids.insert(b.id);
        collectIds(b.children, ids);
    }
}

} // namespace

ZunoController::ZunoController(Dependencies deps) : Notifier<ZunoState>(initialState(1)), deps_(std::move(deps)) {}

ZunoState ZunoController::initialState(int levelId)
{
    const QList<Level> levels = LevelData::levels();
    Level level = levels.first();
    for (const Level &candidate : levels)
        if (candidate.id == levelId) {
            level = candidate;
            break;
        }
    AvatarState avatar;
    // The start tile is found by a scan; were there several, the last in row order would win, and
    // with none the robot keeps a default-built AvatarState's position.
    for (int y = 0; y < level.height(); ++y)
        for (int x = 0; x < level.grid[y].size(); ++x)
            if (level.grid[y][x] == TileType::start) {
                avatar.x = x;
                avatar.y = y;
            }
    ZunoState state;
    state.level = level;
    state.avatar = avatar;
    return state;
}

void ZunoController::loadLevel(int levelId)
{
    setState(initialState(levelId));
    startTimer();
}

QString ZunoController::newBlockId(BlockType type) const
{
    const qint64 ms = deps_.wallClock->now().toMSecsSinceEpoch();
    const QString base = QString::number(ms) + blockTypeName(type);
    QSet<QString> taken;
    collectIds(state().program, taken);
    QString id = base;
    // Two blocks of one type added within one millisecond would share an id; the chips are keyed by it.
    for (int n = 2; taken.contains(id); ++n)
        id = base + QStringLiteral("-%1").arg(n);
    return id;
}

void ZunoController::addBlock(BlockType type, std::optional<int> parentIndex)
{
    if (state().isRunning)
        return;
    QList<Block> program = state().program;
    if (parentIndex && (*parentIndex < 0 || *parentIndex >= program.size()))
        return; // a stale drop target
    const Block block{newBlockId(type), type, {}};
    if (parentIndex) {
        Block &parent = program[*parentIndex];
        QList<Block> children = parent.children;
        children.append(block);
        parent = parent.copyWith(children);
    } else {
        program.append(block);
    }
    setState(state().copyWith({.program = program}));
}

void ZunoController::deleteBlock(int index)
{
    if (state().isRunning || index < 0 || index >= state().program.size())
        return;
    QList<Block> program = state().program;
    program.removeAt(index);
    setState(state().copyWith({.program = program}));
}

void ZunoController::reorderBlocks(int oldIndex, int newIndex)
{
    if (state().isRunning)
        return;
    QList<Block> program = state().program;
    if (oldIndex < 0 || oldIndex >= program.size())
        return;
    // newIndex is a drop position counted before removal: moving A in [A, B, C] from 0 to 3
    // becomes 2 after the take, giving [B, C, A]. The clamp below keeps any out-of-range target
    // inside the list.
    if (newIndex > oldIndex)
        --newIndex;
    const Block moved = program.takeAt(oldIndex);
    program.insert(std::clamp<qsizetype>(newIndex, 0, program.size()), moved);
    setState(state().copyWith({.program = program}));
}

QCoro::Task<void> ZunoController::runProgram()
{
    if (state().isRunning || state().program.isEmpty())
        co_return;
    // isRunning stays set until onResult clears it, so a second call and all edits are refused
    // while a run is in flight.
    setState(state().copyWith({.isRunning = true}));
    QPointer<ZunoController> self(this);
    auto interpreter = std::make_shared<ZunoInterpreter>(
        state().level.grid,
        [self](const AvatarState &avatar) {
            if (self)
                self->onStep(avatar);
        },
        [self](const QString &text) {
            if (self)
                self->onResult(text);
        },
        *deps_.timers);
    auto run = runOwned(interpreter, deps_.timers, state().program, state().avatar);
    co_await std::move(run);
    // Nothing of the controller is touched here: it may be gone.
}

void ZunoController::onStep(const AvatarState &avatar)
{
    setState(state().copyWith({.avatar = avatar, .resultMessage = state().resultMessage}));
}

void ZunoController::onResult(const QString &text)
{
    if (text != ZunoInterpreter::kVictory) {
        setState(state().copyWith({.isRunning = false, .resultMessage = text}));
        return;
    }
    // Stars count top-level blocks only. The save is spawned, not awaited, so the state shows the
    // stars before they are stored, and without a progress controller they are never stored.
    const int stars = ZunoStarRule::calculateStars(state().program, state().level.maxBlocks);
    if (auto progress = deps_.progress) {
        const int levelId = state().level.id;
        spawnGuarded([progress, levelId, stars]() { return progress->saveLevelStars(levelId, stars); });
    }
    setState(state().copyWith({.isRunning = false, .resultMessage = kSuccess, .stars = stars}));
}

void ZunoController::reset() { setState(initialState(state().level.id)); }

void ZunoController::nextLevel()
{
    const QList<Level> levels = LevelData::levels();
    const int currentId = state().level.id;
    qsizetype index = -1;
    for (qsizetype i = 0; i < levels.size(); ++i)
        if (levels[i].id == currentId) {
            index = i;
            break;
        }
    // At the last level, or with an unknown id, the state is left as it is.
    if (index < 0 || index + 1 >= levels.size())
        return;
    const Level &next = levels[index + 1];
    const auto currentSection = LevelData::findSectionId(currentId);
    const auto nextSection = LevelData::findSectionId(next.id);
    // Crossing into a later section unlocks it: moving from level 20 in section 1 to level 21 asks
    // to unlock the section after 1.
    if (currentSection && nextSection && *nextSection > *currentSection && deps_.progress) {
        auto progress = deps_.progress;
        const int section = *currentSection;
        spawnGuarded([progress, section]() { return progress->unlockNextSection(section); });
    }
    setState(initialState(next.id));
}

void ZunoController::startTimer()
{
    timer_.reset();
    // Backdating by the elapsed seconds resumes the count: with 30 seconds elapsed and the clock
    // at 100 s, startTime_ becomes 70 s, so the next tick reads 30 again.
    startTime_ = deps_.monotonicClock->elapsed() - std::chrono::seconds(state().elapsedSeconds);
    timer_ = deps_.timers->createTimer();
    QObject::connect(timer_.get(), &AppTimer::timeout, this, [this]() { onIdleTick(); });
    timer_->start(kIdleTick);
}

void ZunoController::onIdleTick()
{
    const auto now = deps_.monotonicClock->elapsed();
    const ZunoState &s = state();
    if (s.isRunning || s.resultMessage) {
        // The clock stands still while a run or its result is shown.
        startTime_ = now - std::chrono::seconds(s.elapsedSeconds);
        return;
    }
    const int seconds = int(std::chrono::duration_cast<std::chrono::seconds>(now - startTime_).count());
    if (seconds != s.elapsedSeconds)
        setState(s.copyWith({.elapsedSeconds = seconds, .resultMessage = s.resultMessage}));
}
