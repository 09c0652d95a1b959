#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <functional>

class AppButton;
class AppText;
class PressableWidget;

// The in-game notice of a challenge from another learner: a lightning icon, "Challenge from" and the
// challenger's name, "Accept" and a close button that declines. Its owner places it near the top of the
// window with place().
class ChallengeToast : public ScaledWidget {
    Q_OBJECT
public:
    ChallengeToast(const QString &challengerName, std::function<void()> onAccept, std::function<void()> onClose,
                   QWidget *parent = nullptr);

    // The toast's place in an area of `area`: 60 units from the top, 20 from each side, centred, at most 480
    // wide; `slide` from 0 to 1 moves it down from 100 units above that place.
    QRect placeIn(QSize area, double slide) const;

    AppText *nameText() const { return m_name; }
    AppButton *acceptButton() const { return m_accept; }
    PressableWidget *closeButton() const { return m_close; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AppText *m_name;
    AppButton *m_accept;
    PressableWidget *m_close;
};
