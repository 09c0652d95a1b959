/*
 * Draws the banner shown once the quiz timer has run out, in one of two states. While submitting
 * it is blue with a timer icon; after a failed submit it is red with a no-network icon and a Retry
 * link. setFailed is the only place the state's icon, text, colours and link visibility are
 * applied. paintEvent reads the same state through color() for its rounded, tinted frame.
 */
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_time_up_banner.h"

#include "app/core/theme/app_colors.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_palette.h"
#include "app/shared/widgets/buttons/text_link_button.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>
#include <QPainterPath>

QString QuizV2TimeUpBanner::submittingText() { return QStringLiteral("Time's up. Submitting your answers…"); }

QString QuizV2TimeUpBanner::failedText()
{
    return QStringLiteral("Time's up, but we couldn't submit your answers. Check your connection.");
}

QuizV2TimeUpBanner::QuizV2TimeUpBanner(bool failed, std::function<void()> onRetry, QWidget *parent)
    : ScaledBox(QBoxLayout::LeftToRight, parent), m_icon(new AppIcon(QStringLiteral("timer_off"), 22)),
      m_text(new AppText(QString(), AppTextVariant::bodyMedium)),
      m_retry(new TextLinkButton(QStringLiteral("Retry"), std::move(onRetry)))
{
    setObjectName(QStringLiteral("quizV2TimeUpBanner"));
    // The frame comes from paintEvent alone, so the widget must not fill its own background first.
    setAutoFillBackground(false);
    m_text->setFontWeight(600);
    m_retry->setAccessibleName(QStringLiteral("Retry"));
    box()->setDesignMargins(16, 12, 16, 12);
    box()->setDesignSpacing(12);
    box()->addWidget(m_icon, 0, Qt::AlignVCenter);
    box()->addWidget(m_text, 1, Qt::AlignVCenter);
    box()->addWidget(m_retry, 0, Qt::AlignVCenter);
    // Seeding the flag with the opposite value stops setFailed from returning early, so the first
    // state is always applied. For example, failed = false sets m_failed to true, and
    // setFailed(false) then installs the submitting text, icon and blue colour.
    m_failed = !failed;
    setFailed(failed);
}

QColor QuizV2TimeUpBanner::color() const
{
    return m_failed ? QuizV2Palette::failedRed() : QuizV2Palette::submittingBlue();
}

QString QuizV2TimeUpBanner::text() const { return m_text->text(); }

void QuizV2TimeUpBanner::setFailed(bool failed)
{
    // Setting the current state again changes nothing and skips the repaint.
    if (failed == m_failed)
        return;
    // The flag must change before color() is called below, because color() reads it.
    m_failed = failed;
    m_icon->setName(failed ? QStringLiteral("wifi_off") : QStringLiteral("timer_off"));
    m_icon->setColor(color());
    m_text->setText(failed ? failedText() : submittingText());
    m_text->setColor(color());
    m_retry->setVisible(failed);
    update();
}

void QuizV2TimeUpBanner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The border is at least one device pixel wide. The rect is inset by half of it so the stroke,
    // which is centred on the path, stays inside the widget.
    const double border = std::max(1.0, pxf(1));
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    // The state colour at 30% opacity for the edge and 8% for the fill.
    p.setPen(QPen(AppColors::withOpacity(color(), 0.30), border));
    p.setBrush(AppColors::withOpacity(color(), 0.08));
    p.drawRoundedRect(box, pxf(14), pxf(14));
}
