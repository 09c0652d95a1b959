#include "app/features/global_players/presentation/widgets/challenge_dialog_frame.h"

#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_theme.h"
#include "app/shared/widgets/layout/design_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int challengeBarrierAlpha = 153; // 60 % of 255
constexpr double challengeCardRadius = 20, challengeSideGap = 24;
} // namespace

ChallengeDialogFrame::ChallengeDialogFrame(double maxWidth, const QString &barrierLabel, QWidget *parent)
    : ScaledWidget(parent), m_maxWidth(maxWidth), m_card(new QWidget(this)), m_column(new DesignBox(QBoxLayout::TopToBottom, m_card))
{
    // The dialog route that shows the card is the dialog a reader meets; it takes this name as its own.
    setAccessibleName(barrierLabel);
    m_column->setDesignMargins(24);
}

QRect ChallengeDialogFrame::cardRect() const
{
    const int w = qMax(0, qMin(width() - px(2 * challengeSideGap), px(m_maxWidth)));
    const int forWidth = m_column->heightForWidth(w);
    const int h = qMin(height(), forWidth > 0 ? forWidth : m_column->sizeHint().height());
    return QRect((width() - w) / 2, (height() - h) / 2, w, h);
}

void ChallengeDialogFrame::placeChildren()
{
    m_column->activate();
    m_card->setGeometry(cardRect());
}

void ChallengeDialogFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), AppColors::blackAlpha(challengeBarrierAlpha));
    QPainterPath card;
    card.addRoundedRect(QRectF(cardRect()), pxf(challengeCardRadius), pxf(challengeCardRadius));
    p.fillPath(card, theme().colorScheme.surface);
}

// The dimmed area closes nothing: the learner answers with a button.
void ChallengeDialogFrame::mousePressEvent(QMouseEvent *event) { event->accept(); }
