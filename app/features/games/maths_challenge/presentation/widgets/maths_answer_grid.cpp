/*
 * Lays out one answer button per option in a two-column grid. setData rebuilds the buttons only
 * when the option list changes; otherwise it only updates each button's selected, correct and
 * enabled state. Geometry is set by hand from cellRect, with each button spilling into motionRoom
 * around its cell.
 */
#include "app/features/games/maths_challenge/presentation/widgets/maths_answer_grid.h"

#include "app/features/games/maths_challenge/presentation/widgets/math_answer_button.h"

MathsAnswerGrid::MathsAnswerGrid(MotionClock motion, std::function<void(const QString &)> onAnswerSelected, QWidget *parent)
    : ScaledWidget(parent), m_motion(std::move(motion)), m_onAnswerSelected(std::move(onAnswerSelected))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MathsAnswerGrid::setData(const Data &data)
{
    // Unchanged options keep their buttons, so a running grow or shake carries on.
    if (data.options != m_data.options) {
        qDeleteAll(m_buttons);
        m_buttons.clear();
        for (const QString &option : data.options) {
            auto *button = new MathAnswerButton(option, m_motion, this);
            button->setOnTap([this, option] {
                if (m_onAnswerSelected)
                    m_onAnswerSelected(option);
            });
            button->show();
            m_buttons.append(button);
        }
    }
    m_data = data;
    for (MathAnswerButton *button : m_buttons) {
        const QString &option = button->answer();
        const std::optional<bool> isCorrect =
            data.showFeedback ? std::optional<bool>(option == data.correctAnswer) : std::nullopt;
        button->setState(data.selectedAnswer == option, isCorrect, !data.isEnabled);
    }
    updateGeometry();
    placeChildren();
}

int MathsAnswerGrid::rowHeight() const
{
    int h = 0;
    for (MathAnswerButton *button : m_buttons)
        h = qMax(h, button->sizeHint().height() - 2 * px(MathAnswerButton::motionRoom));
    return h;
}

int MathsAnswerGrid::heightForWidth(int) const
{
    // Rows round up, so 5 options give 3 rows.
    const int rows = (int(m_buttons.size()) + 1) / 2;
    if (rows == 0)
        return 0;
    // For example, 4 options with 80-tall tiles give 2 × 80 + one gap + 2 × room.
    return rows * rowHeight() + (rows - 1) * px(gap) + 2 * px(MathAnswerButton::motionRoom);
}

QSize MathsAnswerGrid::sizeHint() const { return QSize(px(400), heightForWidth(px(400))); }

QRect MathsAnswerGrid::cellRect(int index) const
{
    const int room = px(MathAnswerButton::motionRoom);
    const int g = px(gap);
    const int inner = width() - 2 * room;
    // The width inside the outer room, less one gap, is split between the two columns.
    const int cellWidth = (inner - g) / 2;
    const int row = index / 2;
    const int column = index % 2;
    return QRect(room + column * (cellWidth + g), room + row * (rowHeight() + g), cellWidth, rowHeight());
}

void MathsAnswerGrid::placeChildren()
{
    const int room = px(MathAnswerButton::motionRoom);
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setGeometry(cellRect(i).adjusted(-room, -room, room, room));
}

