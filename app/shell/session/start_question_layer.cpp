/*
 * Places the question's card under the splash mark and paints the page behind both. The mark is
 * shown only when the height left above the card holds at least the name line; otherwise the card
 * is centred alone.
 */
#include "app/shell/session/start_question_layer.h"

#include "app/core/theme/app_theme.h"
#include "app/shared/widgets/modals/modal_container.h"
#include "app/shell/screens/splash_screen.h"

#include <QEvent>
#include <QPainter>

namespace {
// Between the name and the card's transparent margin.
constexpr double startQuestionLayerGap = 8;
} // namespace

StartQuestionLayer::StartQuestionLayer(ModalContainer *card, QWidget *parent) : ScaledWidget(parent), m_card(card)
{
    setObjectName(QStringLiteral("StartQuestionLayer"));
    if (m_card) {
        m_card->setParent(this);
        followLayoutRequests(m_card);
        setAccessibleName(m_card->accessibleName());
    }
}

void StartQuestionLayer::placeChildren()
{
    if (!m_card)
        return;
    const int cardWidth = qMin(width(), m_card->sizeHint().width());
    const int cardHeight = qMin(height(), m_card->heightForWidth(cardWidth));
    const double gap = pxf(startQuestionLayerGap);
    // With a height of 600, a card 400 tall and a gap that comes to 8, at most 192 is left for the
    // mark; when the mark's full height is larger it gets 192, and top is (600 - 192 - 8 - 400) /
    // 2 = 0.
    const double markHeight = std::clamp(height() - cardHeight - gap, 0.0, pxf(SplashScreen::logoHeight + SplashScreen::nameLineHeight));
    const double top = std::max(0.0, (height() - markHeight - gap - cardHeight) / 2);
    m_mark = markHeight >= pxf(SplashScreen::nameLineHeight) ? QRectF(0, top, width(), markHeight) : QRectF();
    const int cardTop = m_mark.isEmpty() ? (height() - cardHeight) / 2 : qRound(top + markHeight + gap);
    m_card->setGeometry((width() - cardWidth) / 2, cardTop, cardWidth, cardHeight);
    update();
}

void StartQuestionLayer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), theme().colorScheme.surface);
    if (!m_mark.isEmpty())
        SplashScreen::paintMarkAtRest(p, m_mark, theme(), pxf(1));
}
