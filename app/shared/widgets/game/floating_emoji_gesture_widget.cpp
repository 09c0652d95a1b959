/*
 * Draws an emoji that rises and fades out once, driven by a QVariantAnimation whose value is the
 * elapsed milliseconds, from 0 to 1500. Each change of that value repaints the widget. showEvent
 * starts the animation only the first time the widget is shown. emojiRect places the glyph at its
 * alignment, inset from the edges, and lifts it by riseAt of its height. paintEvent dims it by
 * opacityAt and draws nothing once it has fully faded.
 */
#include "app/shared/widgets/game/floating_emoji_gesture_widget.h"

#include "app/core/theme/app_curves.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

FloatingEmojiGestureWidget::FloatingEmojiGestureWidget(const QString &emoji, Qt::Alignment alignment, QWidget *parent)
    : FloatingEmojiGestureWidget(emoji, alignment, Look{}, parent)
{
}

FloatingEmojiGestureWidget::FloatingEmojiGestureWidget(const QString &emoji, Qt::Alignment alignment, Look look,
                                                       QWidget *parent)
    : ScaledWidget(parent), m_emoji(emoji), m_alignment(alignment), m_look(look), m_anim(new QVariantAnimation(this))
{
    // Mouse events pass through to whatever lies beneath, so the emoji never blocks taps.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_anim->setStartValue(0);
    m_anim->setEndValue(riseMs);
    m_anim->setDuration(riseMs);
    connect(m_anim, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

double FloatingEmojiGestureWidget::riseAt(int ms)
{
    // Eased progress over 1500 ms times 0.6, so from 1500 ms on the emoji stays lifted by 0.6 of
    // its height.
    return 0.6 * AppCurves::easeOutCubic().valueForProgress(std::clamp(ms / double(riseMs), 0.0, 1.0));
}

double FloatingEmojiGestureWidget::opacityAt(int ms)
{
    // The fade runs from 1000 to 1500 ms: 1250 ms gives t = 250 / 500 = 0.5 before easing, and
    // anything before 1000 ms gives full opacity.
    const double t = std::clamp((ms - fadeStartMs) / double(riseMs - fadeStartMs), 0.0, 1.0);
    return std::clamp(1.0 - AppCurves::easeOutCubic().valueForProgress(t), 0.0, 1.0);
}

int FloatingEmojiGestureWidget::elapsed() const
{
    const QVariant v = m_anim->currentValue();
    // Before the animation has produced a value, the current value is invalid and counts as time
    // 0.
    return v.isValid() ? v.toInt() : 0;
}

double FloatingEmojiGestureWidget::opacity() const { return opacityAt(elapsed()); }

QFont FloatingEmojiGestureWidget::emojiFont() const
{
    QFont f(QStringLiteral("Noto Color Emoji"));
    // Kept at one pixel or more, because Qt rejects pixel sizes below 1.
    f.setPixelSize(qMax(1, px(m_look.size)));
    return f;
}

QRectF FloatingEmojiGestureWidget::emojiRect() const
{
    const QFontMetricsF fm(emojiFont());
    const QSizeF s(fm.horizontalAdvance(m_emoji), fm.height());
    const double inset = pxf(m_look.inset);
    double x = (width() - s.width()) / 2;
    // Left wins over right; with neither flag the glyph is centred. The vertical flags work the
    // same way below.
    if (m_alignment & Qt::AlignLeft)
        x = inset;
    else if (m_alignment & Qt::AlignRight)
        x = width() - inset - s.width();
    double y = (height() - s.height()) / 2;
    if (m_alignment & Qt::AlignTop)
        y = inset;
    else if (m_alignment & Qt::AlignBottom)
        y = height() - inset - s.height();
    // Subtracting moves the box up, by the rise fraction times the glyph's height.
    return QRectF(QPointF(x, y - riseAt(elapsed()) * s.height()), s);
}

void FloatingEmojiGestureWidget::showEvent(QShowEvent *event)
{
    ScaledWidget::showEvent(event);
    // Once finished, the current time sits at the end, so showing the widget again does not replay
    // the animation.
    if (m_anim->state() == QAbstractAnimation::Stopped && m_anim->currentTime() == 0)
        m_anim->start(); // plays once
}

void FloatingEmojiGestureWidget::paintEvent(QPaintEvent *)
{
    const double o = opacity();
    // Returning before a painter is made skips all drawing for an emoji that is fully faded.
    if (o <= 0)
        return;
    QPainter p(this);
    p.setOpacity(o);
    p.setFont(emojiFont());
    p.drawText(emojiRect(), Qt::AlignCenter, m_emoji);
}
