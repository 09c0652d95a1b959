/*
 * Builds the ranking's widgets: the podium area with its 3D blocks and the top three standing on
 * them, one row for each other player, and the pinned bar with the learner's own rank. Each widget
 * builds a ScaledBox in its constructor, reports that box's size hint, and gives the box its
 * geometry in placeChildren(). Each sets one accessible name holding the rank and score, with the
 * name too except on the bar. It then hides the parts that would repeat them.
 */
#include "app/features/ranking/presentation/widgets/leaderboard_parts.h"

#include "app/core/theme/app_colors.h"
#include "app/core/config/asset_images.h"
#include "app/features/ranking/presentation/widgets/podium_3d.h"
#include "app/features/ranking/presentation/widgets/ranking_palette.h"
#include "app/shared/widgets/accessibility/kit_accessibility.h"
#include "app/shared/widgets/images/asset_image.h"
#include "app/shared/widgets/images/avatar_circle.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/painting/box_shadow.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>
#include <QPainterPath>

// Pads to two digits: 7 becomes "07". The width is a minimum, so 123 stays "123".
QString twoDigitRank(qint64 rank) { return QStringLiteral("%1").arg(rank, 2, 10, QLatin1Char('0')); }

namespace {

// The rim around the podium's white text, wide enough that the pixels right around each glyph are dark.
const AppTextHalo podiumHalo{RankingPalette::podiumTextRim(), 3};

// The XP picture followed by the score at 0.8 of the picture's size, so a size of 20 gives a
// 16-point number. `out` hands the text back to callers that keep it.
QWidget *scoreLine(qint64 score, QColor color, double size, AppText **out = nullptr, std::optional<AppTextHalo> halo = std::nullopt)
{
    auto *row = new ScaledBox(QBoxLayout::LeftToRight);
    row->box()->setDesignSpacing(4);
    row->box()->addWidget(new AssetImage(AssetImages::xp, size), 0, Qt::AlignVCenter);
    auto *text = new AppText(QString::number(score), AppTextVariant::titleSmall);
    text->setColor(color);
    text->setFontWeight(800);
    text->setFontSize(size * 0.8);
    text->setHalo(halo);
    row->box()->addWidget(text, 0, Qt::AlignVCenter);
    if (out)
        *out = text;
    return row;
}

QColor withAlpha(QColor c, double a)
{
    c.setAlphaF(float(a));
    return c;
}

} // namespace

PodiumUser::PodiumUser(const LeaderboardEntry &entry, double avatarSize, QColor color, bool first, bool tablet, QWidget *parent)
    : ScaledWidget(parent), m_entry(entry)
{
    auto *column = new ScaledBox(QBoxLayout::TopToBottom, this);
    column->box()->setDesignSpacing(4);
    // Only the first place gets the trophy, in its own colour.
    if (first)
        column->box()->addWidget(new AppIcon(QStringLiteral("emoji_events"), tablet ? 56 : 36, color), 0, Qt::AlignHCenter);
    // A ring three wide in the place colour, over a glow of the same colour at 30% opacity.
    column->box()->addWidget(new AvatarCircle(entry.avatar, avatarSize, AvatarCircle::Look{color, 3, withAlpha(color, 0.3)}), 0,
                             Qt::AlignHCenter);
    // The rim keeps clear of the avatar's ring.
    column->box()->addDesignSpacing(podiumHalo.width);
    // The kit's body size for the width class.
    m_name = new AppText(entry.name, tablet ? AppTextVariant::bodyLarge : AppTextVariant::bodyMedium);
    m_name->setColor(Qt::white);
    m_name->setFontWeight(700);
    m_name->setMaxLines(1);
    m_name->setOverflow(AppTextOverflow::ellipsis);
    m_name->setTextAlign(Qt::AlignHCenter);
    m_name->setHalo(podiumHalo);
    column->box()->addWidget(m_name);
    // The score is white with the same halo as the name, and m_score keeps its text for hiding.
    column->box()->addWidget(scoreLine(entry.score, Qt::white, tablet ? 22 : 16, &m_score, podiumHalo), 0, Qt::AlignHCenter);
    m_column = column;
    // Read as one line, like the rows below: its name and score are not read again.
    setAccessibleName(QStringLiteral("Rank %1, %2, %3 XP").arg(entry.rank).arg(entry.name).arg(entry.score));
    KitAccessibility::hide(m_name);
    KitAccessibility::hide(m_score);
}

QSize PodiumUser::sizeHint() const { return m_column->sizeHint(); }

void PodiumUser::placeChildren()
{
    // The column is pinned to the bottom, so the player stands on the block and any spare height
    // is left above.
    const int h = m_column->sizeHint().height();
    m_column->setGeometry(0, height() - h, width(), h);
}

PodiumArea::PodiumArea(const QList<LeaderboardEntry> &topThree, bool tablet, QWidget *parent) : ScaledWidget(parent), m_tablet(tablet)
{
    m_podium = new Podium3D(Podium3D::Colors{RankingPalette::gold(), RankingPalette::silver(), RankingPalette::bronze()}, this);
    const QList<QColor> colors{RankingPalette::gold(), RankingPalette::silver(), RankingPalette::bronze()};
    const double s = unit();
    // Index 0 is gold with an 85 avatar and the trophy, 1 silver and 2 bronze with 65. With fewer
    // than three entries, fewer players stand.
    for (int i = 0; i < std::min<qsizetype>(3, topThree.size()); ++i)
        m_users << new PodiumUser(topThree[i], (i == 0 ? 85 : 65) * s, colors[i], i == 0, tablet, this);
}

// 350 by 330 design units, times unit().
QSize PodiumArea::sizeHint() const { return QSize(px(350 * unit()), px(330 * unit())); }

void PodiumArea::placeChildren()
{
    const double s = unit();
    const double k = m_tablet ? 0.9 : 1.0;
    const double w = 350 * s;
    // The drawn podium's bottom edge lies 30s below the area's bottom.
    m_podium->setGeometry(0, height() - px(200 * s) + px(30 * s), px(w), px(200 * s));
    // Indexed like m_users. The lefts match the geometry's block positions: gold centred, silver
    // left, bronze right. The rises equal the block heights at 200 high: 0.65, 0.5 and 0.4 of 200
    // give 130, 100 and 80.
    const double lefts[3] = {0.35, 0.05, 0.65};
    const double rises[3] = {130, 100, 80};
    for (int i = 0; i < m_users.size(); ++i) {
        // At s = 1 on a phone, gold gives 0 + 130 + 10 = 140, so the player's feet are 10 above
        // the block's top. On a tablet, k scales this to 126.
        const double bottomAbove = (30 * s - 30 + rises[i] * s + 10) * k;
        // As wide as a block, 0.3 of the podium.
        const int userW = px(0.3 * w);
        const int userH = m_users[i]->sizeHint().height();
        m_users[i]->setGeometry(px(lefts[i] * w), height() - px(bottomAbove) - userH, userW, userH);
        m_users[i]->raise();
    }
}

LeaderboardRow::LeaderboardRow(const LeaderboardEntry &entry, bool tablet, QWidget *parent) : ScaledWidget(parent)
{
    auto *row = new ScaledBox(QBoxLayout::LeftToRight, this);
    row->box()->setDesignMargins(24, 8, 24, 8);
    row->box()->setDesignSpacing(16);
    // The rank is padded to two digits.
    m_rank = new AppText(twoDigitRank(entry.rank), AppTextVariant::titleMedium);
    m_rank->setColor(RankingPalette::grey());
    m_rank->setFontWeight(800);
    row->box()->addWidget(m_rank, 0, Qt::AlignVCenter);
    row->box()->addWidget(new AvatarCircle(entry.avatar, tablet ? 64 : 50, AvatarCircle::Look{withAlpha(RankingPalette::redAccent(), 0.5), 2, std::nullopt}),
                          0, Qt::AlignVCenter);
    auto *name = new AppText(entry.name, AppTextVariant::titleMedium);
    name->setFontWeight(700);
    name->setMaxLines(1);
    name->setOverflow(AppTextOverflow::ellipsis);
    // Only the name stretches, taking the spare width, and a long name is elided to one line.
    row->box()->addWidget(name, 1, Qt::AlignVCenter);
    row->box()->addWidget(scoreLine(entry.score, RankingPalette::blue(), tablet ? 24 : 20), 0, Qt::AlignVCenter);
    m_row = row;
    // Read as one line by assistive technology; the parts it draws are not read again.
    setAccessibleName(QStringLiteral("Rank %1, %2, %3 XP").arg(entry.rank).arg(entry.name).arg(entry.score));
    // The whole box is hidden, so only the row's own name is read.
    KitAccessibility::hide(row);
}

QString LeaderboardRow::rankText() const { return m_rank->text(); }

QSize LeaderboardRow::sizeHint() const { return m_row->sizeHint(); }

void LeaderboardRow::placeChildren() { m_row->setGeometry(rect()); }

YourRankBar::YourRankBar(const LeaderboardEntry &entry, bool tablet, QWidget *parent) : ScaledWidget(parent), m_entry(entry)
{
    auto *row = new ScaledBox(QBoxLayout::LeftToRight, this);
    row->box()->setDesignMargins(16, 10, 20, 14);
    row->box()->setDesignSpacing(12);
    row->box()->addWidget(new AvatarCircle(entry.avatar, tablet ? 56 : 40, AvatarCircle::Look{RankingPalette::blue(), 2, std::nullopt}), 0,
                          Qt::AlignVCenter);
    auto *column = new ScaledBox;
    auto *label = new AppText(QStringLiteral("Your Rank"), AppTextVariant::labelMedium);
    label->setColor(RankingPalette::grey());
    column->box()->addWidget(label);
    // The bar shows the rank unpadded, unlike the rows.
    m_rank = new AppText(QString::number(entry.rank), AppTextVariant::titleLarge);
    m_rank->setFontWeight(800);
    column->box()->addWidget(m_rank);
    row->box()->addWidget(column, 1, Qt::AlignVCenter);
    row->box()->addWidget(scoreLine(entry.score, RankingPalette::blue(), tablet ? 26 : 22, &m_score), 0, Qt::AlignVCenter);
    m_row = row;
    // The bar is read by this name; the figures it draws are not read again.
    setAccessibleName(QStringLiteral("Your rank %1, %2 XP").arg(entry.rank).arg(entry.score));
    KitAccessibility::hide(row);
}

QString YourRankBar::rankText() const { return m_rank->text(); }
QString YourRankBar::scoreText() const { return m_score->text(); }

QSize YourRankBar::sizeHint() const { return m_row->sizeHint(); }

void YourRankBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pill is inset 1 on three sides and 5 at the bottom, leaving room for the shadow, which
    // drops 3 and blurs 8. A radius of half the height gives fully round ends.
    const QRectF r = QRectF(rect()).adjusted(pxf(1), pxf(1), -pxf(1), -pxf(5));
    QPainterPath pill;
    pill.addRoundedRect(r, r.height() / 2, r.height() / 2);
    m_shadow.paint(p, BoxShadow{AppColors::blackAlpha(30), QPointF(0, pxf(3)), pxf(8)}, pill);
    p.setPen(QPen(RankingPalette::lightBorder(), pxf(1)));
    p.setBrush(Qt::white);
    p.drawPath(pill);
}

// The box stops 4 short of the bottom, within the strip the pill leaves for its shadow.
void YourRankBar::placeChildren() { m_row->setGeometry(rect().adjusted(0, 0, 0, -px(4))); }
