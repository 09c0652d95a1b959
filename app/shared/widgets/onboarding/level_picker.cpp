/*
 * Draws each level as a pill chip sized to its label, and flows the chips left to right, wrapping
 * to a new row when the next chip would pass the available width. One routine, flow, serves both
 * for measuring in heightForWidth and for placing in placeChildren and after scale changes, so the
 * reported height matches where the chips land. Taps forward the chip's text; highlighting changes
 * only through setSelected, which compares each chip's label with the given level.
 */
#include "app/shared/widgets/onboarding/level_picker.h"

#include "app/core/theme/app_fonts.h"
#include "app/core/theme/app_theme.h"
#include "app/shared/widgets/onboarding/onboarding_theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double chipGap = 12;
}

LevelChip::LevelChip(const QString &label, bool selected, QWidget *parent)
    : PressableWidget(parent), m_label(label)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(label);
    setSelected(selected);
}

void LevelChip::select(bool selected)
{
    setSelected(selected);
    update();
}

QFont LevelChip::labelFont() const { return AppFonts::font(theme().fontFamily, pxf(pick(16, 14)), 600); }

QSize LevelChip::sizeHint() const
{
    const QFontMetricsF fm(labelFont());
    // The width is the label's advance plus horizontal padding on both sides, the height is the
    // font height plus vertical padding on both sides, each rounded up.
    return QSize(qCeil(fm.horizontalAdvance(m_label) + 2 * pxf(pick(20, 16))),
                 qCeil(fm.height() + 2 * pxf(pick(16, 12))));
}

void LevelChip::paintEvent(QPaintEvent *)
{
    const OnboardingTheme &t = OnboardingTheme::standard();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A selected chip has a 2-unit border; the rectangle is inset by half the stroke so the border
    // stays inside the widget.
    const double bw = pxf(isSelected() ? 2 : 1);
    const QRectF r = QRectF(rect()).adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2);
    const double radius = qMin(pxf(24), r.height() / 2);
    QPainterPath pill;
    pill.addRoundedRect(r, radius, radius);
    QColor fill = t.blue;
    fill.setAlphaF(0.1);
    p.setPen(QPen(isSelected() ? t.blue : t.grey300, bw));
    p.setBrush(isSelected() ? fill : t.white);
    p.drawPath(pill);
    p.setFont(labelFont());
    p.setPen(isSelected() ? t.blue : t.black87);
    p.drawText(rect(), Qt::AlignCenter, m_label);
    paintFocusRing(p, pill);
}

LevelPicker::LevelPicker(const QStringList &levels, std::optional<QString> selected,
                         std::function<void(const QString &)> onSelect, QWidget *parent)
    : ScaledWidget(parent), m_onSelect(std::move(onSelect))
{
    QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
    for (const QString &level : levels) {
        // Selection is by text, so if two levels share a label, both of their chips show as
        // selected.
        auto *chip = new LevelChip(level, selected && *selected == level, this);
        chip->setOnTap([this, level] {
            if (m_onSelect)
                m_onSelect(level);
        });
        m_chips << chip;
    }
}

void LevelPicker::setSelected(std::optional<QString> selected)
{
    for (LevelChip *chip : m_chips)
        chip->select(selected && *selected == chip->label());
}

int LevelPicker::flow(int width, bool apply) const
{
    const int gap = px(chipGap);
    int x = 0, y = 0, rowH = 0;
    for (LevelChip *chip : m_chips) {
        const QSize s = chip->sizeHint();
        // A chip wraps only when it is not first on its row, so a chip wider than width still sits
        // alone on a row. Example: width 200, chips 120 and 100, gap 12: the second would start at
        // 132, and 132 + 100 > 200, so it moves to a new row.
        if (x > 0 && x + s.width() > width) {
            x = 0;
            y += rowH + gap;
            rowH = 0;
        }
        if (apply)
            chip->setGeometry(x, y, s.width(), s.height());
        // x includes a gap after each chip, so the wrap test above accounts for the gap before the
        // next chip.
        x += s.width() + gap;
        rowH = qMax(rowH, s.height());
    }
    // The result is the bottom of the last row; with no chips it is 0.
    return y + rowH;
}

int LevelPicker::heightForWidth(int width) const { return flow(width, false); }

QSize LevelPicker::sizeHint() const
{
    int w = 0;
    for (LevelChip *chip : m_chips)
        w += chip->sizeHint().width() + px(chipGap);
    // The hinted width puts every chip in one row, without the trailing gap; the height uses the
    // current width once laid out, or else that single-row width.
    return QSize(qMax(0, w - px(chipGap)), heightForWidth(width() > 0 ? width() : w));
}

void LevelPicker::scaleChanged()
{
    ScaledWidget::scaleChanged();
    flow(width(), true);
}

void LevelPicker::placeChildren()
{
    flow(width(), true);
}
