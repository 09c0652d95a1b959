/*
 * Builds the avatar picker: a caption above a centred grid of round avatar cells, each drawing its
 * own picture and a border whose opacity follows an animated selection value from 0 to 1. The grid
 * owns the cells, places them row by row in columns() columns, and paints each cell's glow on its
 * own surface beneath the cells, so the glow is not cut off at the cell's square. A tap only
 * forwards the cell's index to the owner's callback; the highlight moves when the owner calls
 * setSelected, which animates each cell whose state changed. Sizing is height-for-width: the
 * caption's height at that width plus the rows.
 */
#include "app/shared/widgets/onboarding/avatar_selection_grid.h"

#include "app/core/constants/app_images.h"
#include "app/core/theme/app_motion.h"
#include "app/shared/widgets/images/asset_image.h"
#include "app/shared/widgets/onboarding/onboarding_theme.h"
#include "app/shared/widgets/painting/box_shadow.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {
// The alpha is clamped to 0..1, so any factor passed in gives a valid colour.
QColor withAlpha(QColor c, double a)
{
    c.setAlphaF(qBound(0.0, a, 1.0));
    return c;
}
} // namespace

AvatarCell::AvatarCell(int index, const QString &image, QWidget *parent)
    : PressableWidget(parent), m_index(index), m_image(AssetImage::load(image)), m_anim(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Each animation step stores its value as m_t, which drives both the border's alpha here and
    // the glow's strength in paintGlow.
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_t = v.toDouble();
        update();
        // The glow lies beyond the cell, on the grid.
        if (QWidget *grid = parentWidget())
            grid->update(geometry().adjusted(-px(glowReach), -px(glowReach), px(glowReach), px(glowReach)));
    });
    // A picture without a label: read as what it shows.
    setAccessibleName(AppImages::avatarDescription(image));
    // This sets the selected state without going through select, so m_t stays 0 and no animation
    // runs until the first real change.
    setSelected(false);
}

void AvatarCell::select(bool selected)
{
    // An unchanged state returns early, so setting the same selection again does not restart the
    // animation.
    if (selected == isSelected())
        return;
    setSelected(selected);
    m_anim->stop();
    // The animation starts from the current m_t rather than from 0 or 1, so a reversal midway
    // continues smoothly: deselecting at 0.4 fades from 0.4 to 0 instead of jumping.
    m_anim->setStartValue(m_t);
    m_anim->setEndValue(selected ? 1.0 : 0.0);
    m_anim->setDuration(AppMotion::effective(selectMs));
    m_anim->start();
}

QSize AvatarCell::sizeHint() const
{
    // The diameter is the picture plus a border on each side: 2*60 + 2*6 = 132 design units with
    // the first values of pick, 2*40 + 2*4 = 88 with the second.
    const double d = 2 * pick(60, 40) + 2 * pick(6, 4);
    return QSize(px(d), px(d));
}

void AvatarCell::paintEvent(QPaintEvent *)
{
    const OnboardingTheme &t = OnboardingTheme::standard();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double border = pxf(pick(6, 4));
    const double r = pxf(pick(60, 40));
    const QPointF c(width() / 2.0, height() / 2.0);
    QPainterPath frame;
    frame.addEllipse(c, r + border, r + border);
    QPainterPath picture;
    picture.addEllipse(c, r, r);
    if (!m_image.isNull()) {
        p.save();
        p.setClipPath(picture);
        p.drawPixmap(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), m_image, QRectF(m_image.rect()));
        p.restore();
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(t.blue, m_t), border));
    // The stroke is centred at r + border/2 with width border, so it covers exactly the band from
    // r to r + border around the clipped picture; at m_t 0 it is fully transparent.
    p.drawEllipse(c, r + border / 2, r + border / 2);
    paintFocusRing(p, frame);
}

void AvatarCell::paintGlow(QPainter &p) const
{
    if (m_t <= 0)
        return;
    // Spread 4 beyond the frame, blur 12: painted by the grid under the cell, so the cell's square does not
    // cut it off.
    const double r = pxf(pick(60, 40)) + pxf(pick(6, 4)) + pxf(4);
    // The radius is picture plus border plus the 4-unit spread, e.g. 60 + 6 + 4 = 70 design units;
    // the centre comes from geometry(), which is in the grid's coordinates, matching the grid's
    // painter.
    QPainterPath glow;
    glow.addEllipse(QRectF(geometry()).center(), r, r);
    BoxShadow{withAlpha(OnboardingTheme::standard().blue, 0.3 * m_t), QPointF(), pxf(12)}.paint(p, glow);
}

AvatarSelectionGrid::AvatarSelectionGrid(const QStringList &images, std::optional<int> selected,
                                         std::function<void(int)> onSelect, QWidget *parent)
    : ScaledWidget(parent), m_caption(new AppText(QStringLiteral("Pick a character that best represents you."),
                                                  AppTextVariant::bodyMedium, this)),
      m_onSelect(std::move(onSelect))
{
    // The policy is read back and height-for-width switched on, so layouts ask heightForWidth for
    // this widget's height.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QSizePolicy sp = sizePolicy();
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
    m_caption->setTextAlign(Qt::AlignHCenter);
    m_caption->setColor(OnboardingTheme::standard().grey600);
    m_caption->setLineHeight(1.5);
    for (int i = 0; i < images.size(); ++i) {
        auto *cell = new AvatarCell(i, images.at(i), this);
        // The tap does not select the cell; the owner decides and calls setSelected.
        cell->setOnTap([this, i] {
            if (m_onSelect)
                m_onSelect(i);
        });
        m_cells << cell;
    }
    // A nullopt or an index that matches no cell leaves every cell unselected.
    setSelected(selected);
    // The selection shows at once when the grid is built.
    for (AvatarCell *cell : m_cells)
        cell->animation()->setCurrentTime(cell->animation()->duration());
}

void AvatarSelectionGrid::setSelected(std::optional<int> selected)
{
    for (AvatarCell *cell : m_cells)
        cell->select(selected && *selected == cell->index());
}

int AvatarSelectionGrid::columns() const
{
    if (!isTablet())
        return 3;
    return OnboardingMetrics::isLandscape(this) ? 5 : 4;
}

int AvatarSelectionGrid::heightForWidth(int width) const
{
    const int cols = columns();
    // Rows are rounded up: 12 cells in 5 columns give (12 + 4) / 5 = 3 rows.
    const int rows = (static_cast<int>(m_cells.size()) + cols - 1) / cols;
    // Every cell has the same size hint, so the first stands for all; with no cells the rows add
    // no height.
    const int cellH = m_cells.isEmpty() ? 0 : m_cells.first()->sizeHint().height();
    const int gap = px(pick(24, 12));
    // glowReach is added once below the last row, so the bottom row's glow still lies inside the
    // grid.
    return m_caption->heightForWidth(width) + px(pick(60, 40)) + rows * cellH + qMax(0, rows - 1) * gap + px(AvatarCell::glowReach);
}

QSize AvatarSelectionGrid::sizeHint() const
{
    const int cols = columns();
    const int cellW = m_cells.isEmpty() ? 0 : m_cells.first()->sizeHint().width();
    // There are cols - 1 gaps: 3 cells of 88 with gaps of 12 give 3*88 + 2*12 = 288 design units
    // before scaling.
    const int w = cols * cellW + (cols - 1) * px(pick(24, 12));
    return QSize(w, heightForWidth(w));
}

void AvatarSelectionGrid::scaleChanged()
{
    m_caption->setFontSize(isTablet() ? std::optional<double>(20) : std::nullopt);
    ScaledWidget::scaleChanged();
}

void AvatarSelectionGrid::placeChildren()
{
    const int captionH = m_caption->heightForWidth(width());
    m_caption->setGeometry(0, 0, width(), captionH);
    const int cols = columns();
    // A change in column count, such as a tablet turning, changes the height for a given width, so
    // the parent layout is told to ask again; m_placedColumns starts at 0, so the first placement
    // always does this.
    if (cols != m_placedColumns) {
        m_placedColumns = cols;
        updateGeometry();
    }
    const int gap = px(pick(24, 12));
    const QSize cell = m_cells.isEmpty() ? QSize() : m_cells.first()->sizeHint();
    const int gridW = cols * cell.width() + (cols - 1) * gap;
    // The grid is centred; when the widget is narrower than the grid, left is negative and the
    // cells overflow both sides equally.
    const int left = (width() - gridW) / 2;
    const int top = captionH + px(pick(60, 40));
    for (int i = 0; i < m_cells.size(); ++i) {
        // Cells fill row by row: index 7 in 3 columns goes to row 2, column 1.
        const int row = i / cols, col = i % cols;
        m_cells[i]->setGeometry(left + col * (cell.width() + gap), top + row * (cell.height() + gap), cell.width(),
                                cell.height());
    }
}

void AvatarSelectionGrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The grid paints before its child cells, so every glow lies beneath the cells drawn over it.
    for (AvatarCell *cell : m_cells)
        cell->paintGlow(p);
}
