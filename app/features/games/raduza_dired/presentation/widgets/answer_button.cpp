/*
 * A coloured answer tile for one value: a tap hands the value to the game, and a wrong answer
 * turns the face red and shakes the label for kWrongMs before the colour comes back. The shake is
 * a 0 to 1 animation whose value moves the label child sideways, with the offset in force stored
 * on the child as a property so each frame replaces the last one.
 */
#include "app/features/games/raduza_dired/presentation/widgets/answer_button.h"

#include "app/core/utils/number_format.h"
#include "app/features/games/raduza_dired/presentation/game/number_ninja_game.h"
#include "app/features/games/raduza_dired/presentation/widgets/ninja_palette.h"
#include "app/platform/timer_factory.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QVariantAnimation>

#include <cmath>

namespace {
constexpr double kShakeDistance = 8;
constexpr int kShakeSwings = 4;
} // namespace

// Whole values print in shortest form; others get one decimal with ties rounded away from zero, so
// 2.25 shows as 2.3.
QString AnswerButton::formatValue(double value)
{
    if (NumberFormat::isWhole(value))
        return NumberFormat::shortest(value);
    return NumberFormat::fixedTiesAway(value, 1);
}

AnswerButton::AnswerButton(double value, QColor colour, NumberNinjaGame *game, std::shared_ptr<TimerFactory> timers,
                           QWidget *parent)
    : AppPressedContainer(nullptr, colour, parent), m_value(value), m_colour(colour), m_game(game),
      m_timers(std::move(timers)), m_shake(new QVariantAnimation(this))
{
    const QString label = formatValue(value);
    auto *text = new AppText(label, AppTextVariant::headlineSmall);
    text->setColor(Qt::white);
    text->setFontWeight(700);
    text->setFontSize(isTablet() ? 36 : 24);
    text->setTextAlign(Qt::AlignCenter);
    // The label lets mouse events through, so taps reach the button beneath it.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    setChild(text);
    setAccessibleName(label);
    setRadius(16);
    setDepth(5);
    setPadding(QMarginsF(4, 10, 4, 10));
    setShadowColor(QColor::fromRgbF(colour.redF(), colour.greenF(), colour.blueF(), 0.7f));
    m_shake->setDuration(kWrongMs);
    m_shake->setStartValue(0.0);
    m_shake->setEndValue(1.0);
    connect(m_shake, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        if (auto *c = child()) {
            const double t = v.toDouble();
            // A damped sine: four full swings, amplitude 8 shrinking to 0 at the end; at t =
            // 0.0625 the sine is 1, giving dx = 8 × 0.9375 = 7.5.
            const double dx = kShakeDistance * std::sin(t * kShakeSwings * 2 * M_PI) * (1 - t);
            // The previous offset is taken back before the new one is added, so the label's base
            // position is preserved.
            c->move(c->x() + px(dx) - c->property("shakeDx").toInt(), c->y());
            c->setProperty("shakeDx", px(dx));
        }
    });
    setOnTap([this]() { handleTap(); });
}

QColor AnswerButton::faceColour() const { return m_wrong ? ninja_palette::red() : m_colour; }

void AnswerButton::handleTap()
{
    // A game that takes no answers now (paused, or its play over) leaves the tap without any effect.
    if (!m_game || !m_game->takesAnswers())
        return;
    // A true result means a correct answer, which needs nothing more from the button.
    if (m_game->handleAnswer(m_value))
        return;
    setWrong(true);
    // Stopping before starting restarts the shake from t = 0 even while one is running.
    m_shake->stop();
    m_shake->start();
    // Every wrong tap shakes again; the first one's end brings the colour back.
    m_timers->singleShot(std::chrono::milliseconds(kWrongMs), this, [this]() { setWrong(false); });
}

// The shadow follows the face colour at 70% opacity, both for red and for the original colour.
void AnswerButton::setWrong(bool wrong)
{
    m_wrong = wrong;
    const QColor face = faceColour();
    setColor(face);
    setShadowColor(QColor::fromRgbF(face.redF(), face.greenF(), face.blueF(), 0.7f));
}
