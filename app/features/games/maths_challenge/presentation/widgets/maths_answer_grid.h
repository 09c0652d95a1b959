#pragma once

#include "app/shared/widgets/animations/clock_animation.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

class MathAnswerButton;

// The answer options two to a row with a 16-unit gap, an odd last option keeping half its row. The grid takes
// only the height its rows need.
class MathsAnswerGrid : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr double gap = 16;

    struct Data {
        QStringList options;
        std::optional<QString> selectedAnswer;
        QString correctAnswer;
        bool isEnabled = false;
        bool showFeedback = false;
        bool operator==(const Data &) const = default;
    };

    MathsAnswerGrid(MotionClock motion, std::function<void(const QString &)> onAnswerSelected, QWidget *parent = nullptr);

    // New options make new buttons; the same options keep theirs and only change their state.
    void setData(const Data &data);
    const Data &data() const { return m_data; }
    const QList<MathAnswerButton *> &buttons() const { return m_buttons; }
    // The cell of option `index` in the grid (pixels), without the buttons' motion room.
    QRect cellRect(int index) const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    MotionClock m_motion;
    std::function<void(const QString &)> m_onAnswerSelected;
    Data m_data;
    QList<MathAnswerButton *> m_buttons;
    int rowHeight() const;
    void placeChildren() override;
};
