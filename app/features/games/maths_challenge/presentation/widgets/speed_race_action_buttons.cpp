/*
 * Builds the race's hint and wave buttons. Each face is a horizontal box of icon and captions,
 * wrapped in an AppPressedContainer by a shared helper. The widget then splits its width between
 * the two buttons with a gap.
 */
#include "app/features/games/maths_challenge/presentation/widgets/speed_race_action_buttons.h"

#include "app/features/games/maths_challenge/presentation/widgets/maths_palette.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_icons.h"
#include "app/shared/widgets/typography/app_text.h"
#include "app/shared/widgets/typography/styled_text.h"

namespace {

AppText *raceActionCaption(const QString &text, double size, QColor colour)
{
    auto *caption = styledText(text, {.size = size, .weight = 800, .colour = colour});
    // Captions let mouse events through to their parent, so a tap on the words reaches the button.
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    return caption;
}

AppPressedContainer *raceActionButton(QWidget *content, QColor face, const QString &name, std::function<void()> onTap)
{
    // The whole face ignores the mouse for the same reason.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *button = new AppPressedContainer(content, face);
    button->setRadius(16);
    button->setDepth(5);
    button->setPadding(QMarginsF(12, 12, 12, 12));
    button->setAccessibleName(name);
    // The wrapper checks for an empty std::function, so a missing callback makes the tap do
    // nothing instead of throwing bad_function_call.
    button->setOnTap([onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    return button;
}

} // namespace

SpeedRaceActionButtons::SpeedRaceActionButtons(std::function<void()> onHint, std::function<void()> onWave, QWidget *parent)
    : ScaledWidget(parent)
{
    setObjectName(QStringLiteral("SpeedRaceActionButtons"));
    auto *hint = new ScaledBox(QBoxLayout::LeftToRight);
    hint->box()->setDesignSpacing(6);
    // Stretches on both sides centre the icon and captions within the button.
    hint->box()->addStretch(1);
    hint->box()->addWidget(new AppIcon(AppIcons::lightBulb, 24, MathsPalette::white()), 0, Qt::AlignVCenter);
    hint->box()->addWidget(raceActionCaption(QStringLiteral("Hint"), 18, MathsPalette::white()), 0, Qt::AlignVCenter);
    hint->box()->addWidget(raceActionCaption(QStringLiteral("(7m max)"), 12, MathsPalette::red700()), 0, Qt::AlignVCenter);
    hint->box()->addStretch(1);
    m_hint = raceActionButton(hint, MathsPalette::amber(), QStringLiteral("Hint"), std::move(onHint));
    // The red note reaches assistive technology as a description, while the name stays "Hint".
    m_hint->setAccessibleDescription(QStringLiteral("(7m max)"));
    m_hint->setObjectName(QStringLiteral("raceHintButton"));
    // The container was made without a parent, so it is reparented to this widget here.
    m_hint->setParent(this);

    auto *wave = new ScaledBox(QBoxLayout::LeftToRight);
    wave->box()->addStretch(1);
    wave->box()->addWidget(raceActionCaption(QStringLiteral("Wave \U0001F44B"), 18, MathsPalette::white()), 0, Qt::AlignVCenter);
    wave->box()->addStretch(1);
    m_wave = raceActionButton(wave, MathsPalette::purple(), QStringLiteral("Wave"), std::move(onWave));
    m_wave->setObjectName(QStringLiteral("raceWaveButton"));
    m_wave->setParent(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize SpeedRaceActionButtons::sizeHint() const
{
    const int h = qMax(m_hint->sizeHint().height(), m_wave->sizeHint().height());
    // The height is that of the taller face, and at least 56 units.
    return QSize(px(320), qMax(h, px(56)));
}

void SpeedRaceActionButtons::placeChildren()
{
    const int gap = px(16);
    // A width of 336 with a 16 gap gives halves of 160. The wave button is right-aligned, so an
    // odd leftover pixel widens the gap.
    const int half = (width() - gap) / 2;
    m_hint->setGeometry(0, 0, half, height());
    m_wave->setGeometry(width() - half, 0, half, height());
}
