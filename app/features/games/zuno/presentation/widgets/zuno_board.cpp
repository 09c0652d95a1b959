/*
 * Paints a tile grid and an animated robot in one widget and describes both to screen readers. The
 * board's size comes from boardWidth, which takes a share of the widget's width and may shrink it
 * to respect a height limit; boardRect centres the board, and tiles are square. Two
 * QVariantAnimations hold the robot's drawn cell and angle: setAvatar starts them from wherever
 * the robot is drawn now, while setGrid pins both to the new state. Every animation step repaints,
 * and robotCell and robotAngle read the running value or, when idle, the end value.
 */
#include "app/features/games/zuno/presentation/widgets/zuno_board.h"

#include "app/core/theme/app_colors.h"
#include "app/features/games/zuno/presentation/theme/zuno_palette.h"
#include "app/shared/widgets/typography/app_icon.h"

#include <QEasingCurve>
#include <cmath>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QVariantAnimation>

namespace {

// Fills a rounded box and, when a border colour is given, strokes it, then clears the pen so later
// fills draw no outline.
void roundedTile(QPainter &p, const QRectF &box, QColor fill, std::optional<QColor> border, double radius, double borderWidth)
{
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    p.fillPath(shape, fill);
    if (border) {
        p.setPen(QPen(*border, borderWidth));
        p.drawPath(shape);
        p.setPen(Qt::NoPen);
    }
}

// "column 2, row 3", counted from 1 at the top left as a person reads the board.
QString zunoBoardCellText(int x, int y) { return QStringLiteral("column %1, row %2").arg(x + 1).arg(y + 1); }

} // namespace

ZunoBoard::ZunoBoard(TileGrid grid, AvatarState avatar, double widthShare, QWidget *parent)
    : ScaledWidget(parent), m_grid(std::move(grid)), m_avatar(std::move(avatar)), m_share(widthShare),
      m_slide(new QVariantAnimation(this)), m_turn(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("zunoBoard"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height follows width, so layouts ask heightForWidth for a height that keeps the grid's
    // aspect.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_slide->setDuration(kSlideMs);
    m_slide->setEasingCurve(QEasingCurve::InOutCubic);
    m_turn->setDuration(kTurnMs);
    m_turn->setEasingCurve(QEasingCurve::InOutCubic);
    const QPointF cell(m_avatar.x, m_avatar.y);
    // Start and end both hold the current cell, so robotCell gives the right place before any
    // animation has run.
    m_slide->setStartValue(cell);
    m_slide->setEndValue(cell);
    m_turn->setStartValue(double(directionAngle(m_avatar.direction)));
    m_turn->setEndValue(double(directionAngle(m_avatar.direction)));
    // Each animation step repaints the board.
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
    refreshAccessibleName();
}

// Columns are the first row's length; painting also bounds each row by its own length.
int ZunoBoard::columns() const { return m_grid.isEmpty() ? 0 : static_cast<int>(m_grid.first().size()); }
int ZunoBoard::rows() const { return static_cast<int>(m_grid.size()); }

void ZunoBoard::setGrid(const TileGrid &grid, const AvatarState &avatar)
{
    m_grid = grid;
    m_avatar = avatar;
    // Stopping both and pinning start and end to the new state shows the robot at once, with no
    // slide from its place on the old grid.
    m_slide->stop();
    m_turn->stop();
    const QPointF cell(avatar.x, avatar.y);
    m_slide->setStartValue(cell);
    m_slide->setEndValue(cell);
    m_turn->setStartValue(double(directionAngle(avatar.direction)));
    m_turn->setEndValue(double(directionAngle(avatar.direction)));
    refreshAccessibleName();
    // The row and column counts may have changed, and with them the board's aspect.
    updateGeometry();
    update();
}

void ZunoBoard::setAvatar(const AvatarState &avatar)
{
    // An identical state changes nothing, so no animation restarts.
    if (avatar == m_avatar)
        return;
    const AvatarState before = m_avatar;
    m_avatar = avatar;
    if (before.x != avatar.x || before.y != avatar.y) {
        // Read before stop(), since after it the slide is no longer running and robotCell would
        // give the old end value; a slide cut short thus continues from where the robot is drawn.
        const QPointF from = robotCell();
        m_slide->stop();
        m_slide->setStartValue(from);
        m_slide->setEndValue(QPointF(avatar.x, avatar.y));
        m_slide->start();
    }
    if (before.direction != avatar.direction) {
        // Read before stop() for the same reason, so an interrupted turn carries on from the drawn
        // angle.
        const double from = robotAngle();
        m_turn->stop();
        m_turn->setStartValue(from);
        m_turn->setEndValue(double(directionAngle(avatar.direction)));
        m_turn->start();
    }
    refreshAccessibleName();
    update(); // collected stars
}

void ZunoBoard::refreshAccessibleName()
{
    QStringList goals;
    int stars = 0;
    for (int y = 0; y < rows(); ++y)
        for (int x = 0; x < m_grid.at(y).size(); ++x) {
            // Stars are counted as coin tiles in the grid, taken ones included, while
            // collectedCoins on the avatar records which are taken.
            if (m_grid.at(y).at(x) == TileType::goal)
                goals << zunoBoardCellText(x, y);
            else if (m_grid.at(y).at(x) == TileType::coin)
                ++stars;
        }
    // For a 5 by 4 grid with one goal at x 4, y 0, the robot at 0, 0 and two stars of which one is
    // taken, this reads "Puzzle board, 5 columns by 4 rows. Robot at column 1, row 1, facing"
    // followed by the direction's name, then "Goal at column 5, row 1. Stars collected: 1 of 2."
    QStringList parts{QStringLiteral("Puzzle board, %1 %2 by %3 %4")
                          .arg(columns())
                          .arg(columns() == 1 ? QStringLiteral("column") : QStringLiteral("columns"))
                          .arg(rows())
                          .arg(rows() == 1 ? QStringLiteral("row") : QStringLiteral("rows")),
                      QStringLiteral("Robot at %1, facing %2")
                          .arg(zunoBoardCellText(m_avatar.x, m_avatar.y), directionName(m_avatar.direction))};
    // Several goals are joined with " and "; with none the goal sentence is left out.
    if (!goals.isEmpty())
        parts << QStringLiteral("Goal at %1").arg(goals.join(QStringLiteral(" and ")));
    if (stars > 0)
        parts << QStringLiteral("Stars collected: %1 of %2").arg(m_avatar.collectedCoins.size()).arg(stars);
    setAccessibleName(parts.join(QStringLiteral(". ")) + QLatin1Char('.'));
}

void ZunoBoard::setWidthShare(double share)
{
    // No equality check, so every call asks for a new layout and repaint.
    m_share = share;
    updateGeometry();
    update();
}

void ZunoBoard::setHeightLimit(std::optional<int> limit)
{
    if (limit == m_heightLimit)
        return;
    m_heightLimit = limit;
    updateGeometry();
    update();
}

double ZunoBoard::boardWidth(double width) const
{
    double w = width * m_share;
    // Caps the width so the height cannot exceed the limit: width 400 with share 0.9 gives 360,
    // and a 6 by 4 grid with a limit of 200 caps it at 200 * 6 / 4 = 300.
    if (m_heightLimit && rows() > 0 && columns() > 0)
        w = std::min(w, double(*m_heightLimit) * columns() / rows());
    // Never negative, so a negative share or limit gives a zero-width board.
    return std::max(0.0, w);
}

QPointF ZunoBoard::robotCell() const
{
    // Idle animations are read at their end value, which holds the last target.
    return m_slide->state() == QAbstractAnimation::Running ? m_slide->currentValue().toPointF() : m_slide->endValue().toPointF();
}

double ZunoBoard::robotAngle() const
{
    return m_turn->state() == QAbstractAnimation::Running ? m_turn->currentValue().toDouble() : m_turn->endValue().toDouble();
}

QRectF ZunoBoard::boardRect() const
{
    if (rows() == 0 || columns() == 0)
        return {};
    const double w = boardWidth(width());
    const double h = w * rows() / columns();
    // Centred on both axes within the widget.
    return QRectF((width() - w) / 2, (height() - h) / 2, w, h);
}

double ZunoBoard::tileSize() const
{
    const int c = columns();
    // Zero for an empty grid; otherwise tiles are square because the board's height comes from the
    // same rows to columns ratio.
    return c == 0 ? 0 : boardRect().width() / c;
}

// 360 design units wide, at the height that width gives.
QSize ZunoBoard::sizeHint() const { return QSize(px(360), heightForWidth(px(360))); }

int ZunoBoard::heightForWidth(int width) const
{
    if (rows() == 0 || columns() == 0)
        return 0; // a grid without rows shows nothing
    // Rounded up so no fraction of a pixel is cut off; a 300-wide board of 6 columns by 4 rows
    // asks for 200.
    return static_cast<int>(std::ceil(boardWidth(width) * rows() / columns()));
}

void ZunoBoard::paintEvent(QPaintEvent *)
{
    if (rows() == 0 || columns() == 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF board = boardRect();
    const double tile = tileSize();
    for (int y = 0; y < rows(); ++y)
        for (int x = 0; x < columns() && x < m_grid.at(y).size(); ++x) {
            const QRectF cell(board.left() + x * tile, board.top() + y * tile, tile, tile);
            paintTile(p, m_grid.at(y).at(x), cell, m_avatar.collectedCoins.contains(Position{x, y}));
        }
    p.save();
    // The avatar is drawn in board coordinates, with tile 0, 0 at the origin.
    p.translate(board.topLeft());
    paintAvatar(p, tile);
    p.restore();
}

void ZunoBoard::paintTile(QPainter &p, TileType type, const QRectF &cell, bool isCollected) const
{
    // Measures scale with the cell: for a 60 pixel cell the inset is 3, the radius 9.6, the border
    // 1.8 (never below 1) and the symbol 27.
    const double inset = cell.width() * 0.05;
    const QRectF box = cell.adjusted(inset, inset, -inset, -inset);
    const double radius = cell.width() * 0.16;
    const double border = std::max(1.0, cell.width() * 0.03);
    const double symbol = cell.width() * 0.45;
    switch (type) {
    case TileType::start:
        roundedTile(p, box, ZunoPalette::greenLight(), ZunoPalette::green(), radius, border);
        AppIcon::paint(p, box, QStringLiteral("play_arrow"), symbol, ZunoPalette::green());
        break;
    case TileType::goal:
        roundedTile(p, box, ZunoPalette::amberLight(), ZunoPalette::amber(), radius, border);
        AppIcon::paint(p, box, QStringLiteral("flag"), symbol, ZunoPalette::amber());
        break;
    case TileType::wall:
        roundedTile(p, box, ZunoPalette::grey300(), ZunoPalette::grey500(), radius, border);
        AppIcon::paint(p, box, QStringLiteral("close"), symbol, ZunoPalette::grey600());
        break;
    case TileType::coin:
        // A collected coin paints nothing, leaving the cell with no tile at all.
        if (!isCollected) {
            QFont font(QStringLiteral("Noto Color Emoji"));
            // The star is half the cell tall, at least 1 pixel.
            font.setPixelSize(std::max(1, int(cell.width() / 2)));
            p.setFont(font);
            p.setPen(ZunoPalette::amber());
            p.drawText(box, Qt::AlignCenter, QStringLiteral("⭐"));
            p.setPen(Qt::NoPen);
        }
        break;
    case TileType::gap: {
        // A translucent copy 4 % of the cell lower is drawn first, so a shadow shows below the
        // dark tile.
        QRectF shadow = box.translated(0, cell.width() * 0.04);
        roundedTile(p, shadow, AppColors::blackAlpha(90), std::nullopt, radius, border);
        roundedTile(p, box, ZunoPalette::nearBlack(), ZunoPalette::black(), radius, border);
        break;
    }
    case TileType::empty:
        roundedTile(p, box, ZunoPalette::grey100(), std::nullopt, radius, border);
        break;
    }
}

void ZunoBoard::paintAvatar(QPainter &p, double tile) const
{
    const QPointF cell = robotCell();
    const QRectF place(cell.x() * tile, cell.y() * tile, tile, tile);
    p.save();
    // Rotating about the cell's centre makes the robot pivot in place.
    p.translate(place.center());
    p.rotate(robotAngle()); // clockwise from facing right
    const double inset = tile * 0.1;
    const QRectF body(-tile / 2 + inset, -tile / 2 + inset, tile - 2 * inset, tile - 2 * inset);
    const double radius = tile * 0.2;
    // A soft shadow: a few widening translucent outlines under the body.
    for (int i = 3; i >= 1; --i) {
        QPainterPath halo;
        // The loop runs widest first; each outline grows by 2 % of the tile per step and sits 3 %
        // of the tile lower than the body.
        const double grow = tile * 0.02 * i;
        halo.addRoundedRect(body.adjusted(-grow, -grow + tile * 0.03, grow, grow + tile * 0.03), radius + grow, radius + grow);
        p.fillPath(halo, AppColors::blackAlpha(18));
    }
    QPainterPath shape;
    shape.addRoundedRect(body, radius, radius);
    p.fillPath(shape, ZunoPalette::blue());
    // Two eyes side by side near the right edge (the way it faces).
    const double eye = tile * 0.15;
    const double gap = eye * 0.3;
    const double right = body.right() - tile * 0.08;
    for (int i = 0; i < 2; ++i) {
        // Eyes line up leftward from right: for a 60 pixel tile the eye is 9 and the gap 2.7, the
        // body's right edge is 24 so right is 19.2, and the eyes span -1.5 to 7.5 and 10.2 to
        // 19.2, both centred on the facing axis.
        const QRectF disc(right - (2 - i) * eye - (1 - i) * gap, -eye / 2, eye, eye);
        p.setBrush(Qt::white);
        p.drawEllipse(disc);
        p.setBrush(Qt::black);
        const double pupil = eye / 2;
        // A pupil half the eye's diameter, centred in it.
        p.drawEllipse(QRectF(disc.center().x() - pupil / 2, disc.center().y() - pupil / 2, pupil, pupil));
    }
    p.restore();
}
