/*
 * Builds the quiz's main action button: a green pressable face holding a centred label that reads
 * "Next Question" or "Submit Quiz". Its state lives in three flags (last question, tablet,
 * enabled), and applyLook re-derives every visual property from them, so each setter only changes
 * its flag and calls it. Enabling and disabling also run an opacity animation between 1 and
 * disabledOpacity on an effect attached to the face. Taps are wired to the handler only while the
 * button is enabled.
 */
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_next_button.h"

#include "app/core/theme/app_motion.h"
#include "app/features/games/vantrel_quiz/presentation/theme/quiz_palette.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

// The label must be created before the face that wraps it; the members are declared in that order,
// so the initialiser list builds them correctly.
QuizNextButton::QuizNextButton(bool lastQuestion, bool tablet, bool enabled, std::function<void()> onPressed,
                               QWidget *parent)
    : ScaledBox(QBoxLayout::TopToBottom, parent), m_last(lastQuestion), m_tablet(tablet), m_enabled(enabled),
      m_onPressed(std::move(onPressed)), m_label(new AppText(label(lastQuestion), AppTextVariant::titleMedium)),
      m_face(new AppPressedContainer(m_label, QuizPalette::green())), m_opacity(new QGraphicsOpacityEffect(this)),
      m_anim(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("quizNextButton"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_face->setObjectName(QStringLiteral("quizNextButtonFace"));
    m_label->setTextAlign(Qt::AlignCenter);
    m_face->setRadius(16);
    m_face->setEnableHover(true);
    setFocusProxy(m_face);
    box()->addWidget(m_face);
    // The effect starts at its final opacity and is switched on only while disabled, because a
    // fully opaque enabled face needs no effect.
    m_opacity->setOpacity(enabled ? 1.0 : disabledOpacity);
    m_opacity->setEnabled(!enabled);
    m_face->setGraphicsEffect(m_opacity);
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_opacity->setOpacity(v.toDouble());
        // Once the value reaches 1 the effect is switched off, so the enabled face is drawn
        // without it.
        m_opacity->setEnabled(v.toDouble() < 1.0);
    });
    applyLook();
}

QString QuizNextButton::label(bool lastQuestion)
{
    return lastQuestion ? QStringLiteral("Submit Quiz  \u2713") : QStringLiteral("Next Question  \u2192");
}

QString QuizNextButton::labelText() const { return m_label->text(); }

// While the effect is off the face shows at full opacity, so 1 is reported instead of the effect's
// stored value.
double QuizNextButton::shownOpacity() const { return m_opacity->isEnabled() ? m_opacity->opacity() : 1.0; }

void QuizNextButton::setLastQuestion(bool last)
{
    if (last == m_last)
        return;
    m_last = last;
    applyLook();
}

void QuizNextButton::setTablet(bool tablet)
{
    if (tablet == m_tablet)
        return;
    m_tablet = tablet;
    applyLook();
    updateGeometry();
}

void QuizNextButton::setButtonEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    m_anim->stop();
    // The fade starts from what shows now, so a change in the middle of a fade continues from
    // there; for example, disabling at 0.8 animates from 0.8 to 0.6.
    m_anim->setStartValue(shownOpacity());
    m_anim->setEndValue(enabled ? 1.0 : disabledOpacity);
    m_anim->setDuration(AppMotion::effective(opacityChangeMs));
    m_anim->start();
    applyLook();
}

void QuizNextButton::activate()
{
    // While disabled this does nothing; otherwise the face runs its own press handling.
    if (m_enabled)
        m_face->activate();
}

void QuizNextButton::applyLook()
{
    m_label->setText(label(m_last));
    m_label->setFontSize(m_tablet ? 20 : 15);
    m_label->setFontWeight(700);
    m_label->setColor(m_enabled ? AppColors::white() : QuizPalette::grey());
    m_face->setAccessibleName(label(m_last));
    m_face->setColor(m_enabled ? QuizPalette::green() : QuizPalette::lightGrey());
    m_face->setShadowColor(m_enabled ? QuizPalette::greenEdge() : QuizPalette::lightGrey());
    // The raised depth is 6 on tablet and 4 on phone while enabled, and a flat 2 while disabled.
    m_face->setDepth(m_enabled ? (m_tablet ? 6 : 4) : 2);
    m_face->setPadding(m_tablet ? QMarginsF(24, 20, 24, 20) : QMarginsF(16, 14, 16, 14));
    m_face->setEnableHover(m_enabled);
    if (m_enabled) {
        // The handler rechecks the flag and skips a null callback before calling it.
        m_face->setOnTap([this] {
            if (m_enabled && m_onPressed)
                m_onPressed();
        });
    } else {
        // Clearing the tap handler makes the disabled face ignore presses.
        m_face->setOnTap(nullptr);
    }
}

