#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <functional>

class AppPressedContainer;

// The race's two raised buttons side by side: "Hint" with a light bulb and the red note "(7m max)" on amber,
// and "Wave 👋" on purple. Both always take a tap; the race decides what it grants.
class SpeedRaceActionButtons : public ScaledWidget {
    Q_OBJECT
public:
    SpeedRaceActionButtons(std::function<void()> onHint, std::function<void()> onWave, QWidget *parent = nullptr);

    AppPressedContainer *hintButton() const { return m_hint; }
    AppPressedContainer *waveButton() const { return m_wave; }

    QSize sizeHint() const override;

protected:
    void placeChildren() override;

private:
    AppPressedContainer *m_hint;
    AppPressedContainer *m_wave;
};
