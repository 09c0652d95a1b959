/*
 * Maps an answer option's selection, verdict and enabled state to a look, and applies that look to
 * a pressed tile around the option's label. restyle() rebuilds the look and pushes its colours,
 * depth, size and tap handler to the tile. setState starts or stops the one animation only when
 * the look's motion changes. Each animation frame calls placeChildren, which grows or shakes the
 * tile inside the motionRoom kept free on every side.
 */
#include "app/features/games/maths_challenge/presentation/widgets/math_answer_button.h"

#include "app/core/theme/app_curves.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_palette.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_view_texts.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QtMath>

MathAnswerLook MathAnswerLook::of(bool isSelected, std::optional<bool> isCorrect, bool isDisabled, bool tablet)
{
    using namespace MathsPalette;
    const double raised = tablet ? 10 : 6;
    // An enabled option always looks plain, whatever it is selected as or its verdict.
    if (!isDisabled)
        return {white(), grey300(), black87(), raised, Motion::none};
    // A selected option with no verdict yet keeps the plain look while it waits.
    if (isSelected) {
        if (isCorrect == true)
            return {green500(), green900(), white(), raised, Motion::grow};
        if (isCorrect == false)
            return {red500(), red900(), white(), raised, Motion::shake};
        return {white(), grey300(), black87(), raised, Motion::none};
    }
    // An unselected right answer is revealed pale green and nearly flat.
    if (isCorrect == true) {
        QColor paleGreen = green500();
        paleGreen.setAlphaF(0.5);
        return {paleGreen, grey300(), white(), 2, Motion::none};
    }
    // Every other unselected option, once disabled, goes grey and flat.
    return {grey200(), transparent(), grey500(), 2, Motion::none};
}

double MathAnswerLook::growScale(qint64 ms)
{
    const double p = qBound(0.0, double(ms) / double(growTime.count()), 1.0);
    // At 100 ms, p is 0.5; the tile reaches 1.05 at 200 ms and stays there.
    return 1.0 + 0.05 * AppCurves::easeOut().valueForProgress(p);
}

double MathAnswerLook::shakeOffset(qint64 ms)
{
    const double p = qBound(0.0, double(ms) / double(shakeTime.count()), 1.0);
    // Four swings that die away.
    return 8.0 * qSin(p * 8.0 * M_PI) * (1.0 - p);
}

MathAnswerButton::MathAnswerButton(const QString &answer, MotionClock motion, QWidget *parent)
    : ScaledWidget(parent), m_answer(answer)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_label = new AppText(mathAnswerLabel(answer), AppTextVariant::headlineSmall);
    m_label->setFontWeight(700);
    m_label->setTextAlign(Qt::AlignCenter);
    m_label->setMaxLines(1);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_tile = new AppPressedContainer(m_label, MathsPalette::white(), this);
    m_tile->setEnableHover(false);
    // One animation serves both motions; its 400 ms also covers the 200 ms growth.
    m_motion = new ClockAnimation(std::move(motion), MathAnswerLook::shakeTime, this);
    connect(m_motion, &ClockAnimation::frameTicked, this, &MathAnswerButton::placeChildren);
    restyle();
}

void MathAnswerButton::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    restyle();
}

void MathAnswerButton::setState(bool isSelected, std::optional<bool> isCorrect, bool isDisabled)
{
    // An unchanged state returns early, so a running grow or shake is not restarted.
    if (m_selected == isSelected && m_correct == isCorrect && m_disabled == isDisabled)
        return;
    const MathAnswerLook::Motion before = m_look.motion;
    m_selected = isSelected;
    m_correct = isCorrect;
    m_disabled = isDisabled;
    restyle();
    // A new state with the same motion leaves the animation as it is.
    if (m_look.motion != before) {
        m_motion->stop();
        if (m_look.motion != MathAnswerLook::Motion::none)
            m_motion->start();
    }
}

void MathAnswerButton::restyle()
{
    m_look = MathAnswerLook::of(m_selected, m_correct, m_disabled, isTablet());
    m_tile->setColor(m_look.face);
    m_tile->setShadowColor(m_look.edge);
    m_tile->setDepth(m_look.depth);
    m_tile->setRadius(pick(32, 16));
    const double pad = pick(24, 16);
    m_tile->setPadding(QMarginsF(12, pad, 12, pad));
    m_label->setColor(m_look.text);
    m_label->setFontSize(pick(48, 24));
    // The reading is set only when it differs from the current one.
    if (const QString reading = mathAnswerReading(m_answer, m_selected, m_correct); m_tile->accessibleName() != reading)
        m_tile->setAccessibleName(reading);
    // A disabled option takes no tap and shows the ordinary pointer. Until it can be tapped (the countdown, the
    // verdict) it is read as the text it shows, not as a button that is off.
    if (m_disabled || !m_onTap) {
        m_tile->setOnTap(nullptr);
        m_tile->setSurface(true);
    } else {
        // The tile gets its own copy of the callback, so a later setOnTap replaces it only through
        // restyle.
        auto onTap = m_onTap;
        m_tile->setOnTap([onTap] { onTap(); });
    }
    updateGeometry();
    placeChildren();
}

QSize MathAnswerButton::sizeHint() const
{
    // motionRoom is added on both sides of each axis.
    const int room = 2 * px(motionRoom);
    const QSize tile = m_tile->sizeHint();
    return QSize(tile.width() + room, tile.height() + room);
}

QSize MathAnswerButton::minimumSizeHint() const { return QSize(px(60), sizeHint().height()); }

void MathAnswerButton::scaleChanged()
{
    ScaledWidget::scaleChanged();
    restyle();
}

void MathAnswerButton::placeChildren()
{
    const double room = pxf(motionRoom);
    QRectF box = QRectF(QPointF(0, 0), QSizeF(size())).adjusted(room, room, -room, -room);
    const qint64 ms = m_motion->elapsedMs();
    // Growth is checked with hasStarted, so the tile keeps its final 1.05 after the run. Shake
    // applies only while running, so the tile returns to rest.
    if (m_look.motion == MathAnswerLook::Motion::grow && m_motion->hasStarted()) {
        const double s = MathAnswerLook::growScale(ms);
        const QPointF centre = box.center();
        box.setSize(box.size() * s);
        box.moveCenter(centre);
    } else if (m_look.motion == MathAnswerLook::Motion::shake && m_motion->isRunning()) {
        box.translate(pxf(MathAnswerLook::shakeOffset(ms)), 0);
    }
    m_tile->setGeometry(box.toRect());
}
