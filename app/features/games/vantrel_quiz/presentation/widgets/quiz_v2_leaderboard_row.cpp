/*
 * Builds one leaderboard row, left to right: a drawn rank badge, the name over the institution
 * line, and the points. The highlighted flag chooses the green accent for name and points and
 * prefixes the name with "You · ". It also switches paintEvent from a faint grey fill to a
 * green-tinted box with a border. badgeColor is both a public static and the source of the badge's
 * fill, so the two always agree on the podium colours.
 */
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_leaderboard_row.h"

#include "app/core/theme/app_colors.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_palette.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>

namespace {

// The 40 × 40 circle with "#" and the rank.
class LeaderboardRowBadge : public ScaledWidget {
public:
    // The fixed size policy keeps the badge at its 40 × 40 hint, so the layout never stretches it.
    explicit LeaderboardRowBadge(qint64 rank) : m_rank(rank) { setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); }
    QSize sizeHint() const override { return QSize(px(40), px(40)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Ranks 1 to 3 get a podium colour, a translucent white border and white text. Any other
        // rank, including 0 or a negative one, gets a white face, the card border and the rank
        // text colour.
        const bool podium = m_rank >= 1 && m_rank <= 3;
        const double border = pxf(2);
        // The circle is inset by half the border width, so the stroke stays inside the widget.
        const QRectF circle = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
        p.setPen(QPen(podium ? AppColors::withOpacity(AppColors::white(), 0.6) : QuizV2Palette::cardBorder(), border));
        p.setBrush(QuizV2LeaderboardRow::badgeColor(m_rank));
        p.drawEllipse(circle);
        QFont font = this->font();
        font.setPixelSize(std::max(1, px(13)));
        font.setWeight(QFont::Black);
        p.setFont(font);
        p.setPen(podium ? AppColors::white() : QuizV2Palette::rankText());
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("#") + QString::number(m_rank));
    }

private:
    qint64 m_rank;
};

} // namespace

// Maps 1, 2 and 3 to the podium colours. Every other rank falls to white.
QColor QuizV2LeaderboardRow::badgeColor(qint64 rank)
{
    switch (rank) {
    case 1: return QuizV2Palette::rankGold();
    case 2: return QuizV2Palette::rankSilver();
    case 3: return QuizV2Palette::rankBronze();
    default: return AppColors::white();
    }
}

// The three texts are created in the initialiser list, so the body can style them before adding
// them to layouts.
QuizV2LeaderboardRow::QuizV2LeaderboardRow(const QuizV2LeaderboardEntry &entry, bool highlighted, QWidget *parent)
    : ScaledBox(QBoxLayout::LeftToRight, parent), m_entry(entry), m_highlighted(highlighted),
      m_name(new AppText(QString(), AppTextVariant::titleMedium)),
      m_institution(new AppText(QString(), AppTextVariant::bodySmall)),
      m_points(new AppText(QString(), AppTextVariant::titleMedium))
{
    // The user id is appended so each row's object name is distinct.
    setObjectName(QStringLiteral("quizV2LeaderboardRow_") + entry.userId);
    setAutoFillBackground(false);
    box()->setDesignMargins(14, 12, 14, 12);
    box()->setDesignSpacing(12);
    const QColor accent = highlighted ? QuizV2Palette::brandGreen() : QuizV2Palette::sheetTitle();
    m_name->setText(highlighted ? QStringLiteral("You · ") + entry.displayName : entry.displayName);
    m_name->setFontSize(15);
    m_name->setFontWeight(700);
    m_name->setColor(accent);
    m_name->setMaxLines(1);
    m_name->setOverflow(AppTextOverflow::ellipsis);
    // When the entry has no institution name, the line reads "Student".
    m_institution->setText(entry.institutionName.value_or(QStringLiteral("Student")));
    m_institution->setFontSize(12);
    m_institution->setColor(AppColors::grey600());
    m_institution->setMaxLines(1);
    m_institution->setOverflow(AppTextOverflow::ellipsis);
    // The points read, for example, "120 pts".
    m_points->setText(QString::number(entry.totalScore) + QStringLiteral(" pts"));
    m_points->setFontSize(15);
    m_points->setFontWeight(800);
    m_points->setColor(accent);
    auto *names = new ScaledBox(QBoxLayout::TopToBottom);
    names->setAutoFillBackground(false);
    names->box()->setDesignSpacing(2);
    names->box()->addWidget(m_name);
    names->box()->addWidget(m_institution);
    box()->addWidget(new LeaderboardRowBadge(entry.rank), 0, Qt::AlignVCenter);
    box()->addWidget(names, 1, Qt::AlignVCenter);
    box()->addWidget(m_points, 0, Qt::AlignVCenter);
    // The row reads as "#", rank, name, a comma and points, e.g. "#3 " + name + ", 120 pts". It
    // uses the shown name, so the highlighted row's accessible name includes "You · ".
    setAccessibleName(QStringLiteral("#%1 %2, %3").arg(entry.rank).arg(nameText(), pointsText()));
}

QString QuizV2LeaderboardRow::nameText() const { return m_name->text(); }
QString QuizV2LeaderboardRow::institutionText() const { return m_institution->text(); }
QString QuizV2LeaderboardRow::pointsText() const { return m_points->text(); }

void QuizV2LeaderboardRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The border is at least 1 px so it does not vanish at small scales. The box is inset by half
    // of it, so the stroke is not clipped at the edges.
    const double border = std::max(1.0, pxf(1));
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    // The highlighted row gets a green tint at 8% with a 25% green border. Other rows get a
    // borderless 2% black fill.
    if (m_highlighted) {
        p.setPen(QPen(AppColors::withOpacity(QuizV2Palette::brandGreen(), 0.25), border));
        p.setBrush(AppColors::withOpacity(QuizV2Palette::brandGreen(), 0.08));
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::withOpacity(AppColors::black(), 0.02));
    }
    p.drawRoundedRect(box, pxf(16), pxf(16));
}
