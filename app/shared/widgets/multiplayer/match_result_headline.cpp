#include "app/shared/widgets/multiplayer/match_result_headline.h"

#include "app/core/theme/app_fonts.h"
#include "app/core/theme/app_motion.h"
#include "app/core/theme/app_theme.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QEasingCurve>

#include <algorithm>
#include <QPainter>
#include <QVariantAnimation>

MatchResultHeadline::MatchResultHeadline(const QString &emoji, const QString &title, Look look, QWidget *parent)
    : ScaledWidget(parent), m_emoji(emoji), m_look(look), m_title(new AppText(title, AppTextVariant::headlineMedium, this)),
      m_grow(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("MatchResultHeadline"));
    m_title->setFontSize(look.titleSize);
    m_title->setFontWeight(900);
    m_title->setColor(look.titleColour);
    m_title->setTextAlign(Qt::AlignHCenter);
    m_grow->setStartValue(0.0);
    m_grow->setEndValue(1.0);
    m_grow->setEasingCurve(QEasingCurve::OutElastic);
    m_grow->setDuration(AppMotion::effective(kGrowMs));
    connect(m_grow, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    if (m_grow->duration() > 0)
        m_grow->start();
    setMinimumHeight(px(look.emojiSize * 1.4 + look.titleSize * 2.2));
}

double MatchResultHeadline::emojiScale() const
{
    if (m_grow->state() != QAbstractAnimation::Running)
        return m_grow->duration() == 0 || m_grow->currentTime() >= m_grow->duration() ? 1.0 : 0.0;
    return m_grow->currentValue().toDouble();
}

void MatchResultHeadline::placeChildren()
{
    // Not given its box yet, it has a default one: a floor worked out at that width would hold the column wrong.
    if (!testAttribute(Qt::WA_Resized))
        return;
    const int top = px(m_look.emojiSize * 1.4);
    m_title->setGeometry(0, top, width(), height() - top);
    // A title that wraps at this width asks for the height of all its lines; the column then pushes what
    // is below. A floor rather than a height-for-width keeps the layouts around it as they were.
    setMinimumHeight(std::max(px(m_look.emojiSize * 1.4 + m_look.titleSize * 2.2),
                              top + m_title->heightForWidth(width())));
}

void MatchResultHeadline::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double box = pxf(m_look.emojiSize * 1.4);
    p.translate(width() / 2.0, box / 2.0);
    const double scale = emojiScale();
    if (scale <= 0)
        return;
    p.scale(scale, scale);
    p.setFont(AppFonts::font(theme().fontFamily, pxf(m_look.emojiSize), 400));
    p.drawText(QRectF(-width() / 2.0, -box / 2.0, width(), box), Qt::AlignCenter, m_emoji);
}
