#pragma once

#include "app/shared/widgets/animations/clock_animation.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QColor>

#include <functional>
#include <optional>

class AppPressedContainer;
class AppText;

// How an answer option looks in each state: colours, the edge depth and the one motion it plays.
struct MathAnswerLook {
    enum class Motion { none, grow, shake };
    QColor face, edge, text;
    double depth = 6;
    Motion motion = Motion::none;
    bool operator==(const MathAnswerLook &) const = default;

    static MathAnswerLook of(bool isSelected, std::optional<bool> isCorrect, bool isDisabled, bool tablet);
    // The growth of a right choice (scale) and the sideways shake of a wrong one (design units), at `ms`.
    static double growScale(qint64 ms);
    static double shakeOffset(qint64 ms);
    static constexpr std::chrono::milliseconds growTime{200};
    static constexpr std::chrono::milliseconds shakeTime{400};
};

// One answer option: a pressable tile with the option's label. Disabled, it takes no taps, shows the ordinary
// pointer, and reveals right and wrong as its look says.
class MathAnswerButton : public ScaledWidget {
    Q_OBJECT
public:
    // Space the tile keeps free around it (design units) for its growth and shake.
    static constexpr double motionRoom = 10;

    MathAnswerButton(const QString &answer, MotionClock motion, QWidget *parent = nullptr);

    void setState(bool isSelected, std::optional<bool> isCorrect, bool isDisabled);
    void setOnTap(std::function<void()> onTap);
    QString answer() const { return m_answer; }
    MathAnswerLook look() const { return m_look; }
    AppPressedContainer *tile() const { return m_tile; }
    AppText *label() const { return m_label; }
    ClockAnimation *animation() const { return m_motion; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void scaleChanged() override;

private:
    QString m_answer;
    bool m_selected = false;
    std::optional<bool> m_correct;
    bool m_disabled = false;
    std::function<void()> m_onTap;
    MathAnswerLook m_look;
    AppPressedContainer *m_tile;
    AppText *m_label;
    ClockAnimation *m_motion;
    void restyle();
    void placeChildren() override;
};
