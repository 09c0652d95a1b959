#pragma once

#include "app/shared/widgets/animations/clock_animation.h"
#include "app/shared/widgets/layout/scaled_box.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class AppText;
class AppTimer;
class HintFloatingButton;
class PressableWidget;
class ScaledBox;

// Reveals a problem's hints one at a time, layered over a question view (it covers its parent but takes the
// pointer only where it draws). With hints open it shows the hint panel at the bottom; otherwise, when asked
// to, a floating hint button at the bottom right that starts to wobble after 15 s without a new hint.
class HintSystemCard : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds nudgeDelay{15000};
    static constexpr std::chrono::milliseconds wobbleLeg{200};
    static constexpr std::chrono::milliseconds panelSlide{400};
    static constexpr std::chrono::milliseconds hintFade{400};
    static constexpr int maxHints = 3;

    HintSystemCard(QStringList hints, int hintsUsed, std::function<void()> onNextHint, bool showFloatingButton,
                   MotionClock motion, QWidget *parent = nullptr);
    ~HintSystemCard() override;

    // The owner's rebuild with a new count: a change restarts the idle wait (and, back at 0, reopens the panel).
    void setHintsUsed(int hintsUsed);
    int hintsUsed() const { return m_hintsUsed; }

    bool isPanelShown() const;
    bool isFloatingButtonShown() const;
    bool isNudging() const { return m_nudge; }
    bool isCollapsed() const { return m_collapsed; }
    QString floatingLabel() const;
    QString headerText() const;
    // The floating button's turn now (fractions of a full turn).
    double wobbleTurn() const;

    PressableWidget *floatingButton() const;
    PressableWidget *nextHintButton() const { return m_next; }
    PressableWidget *closeButton() const { return m_close; }
    QWidget *panel() const { return m_panel; }
    // How far up from this card's bottom edge the hint panel reaches once it has slid in; 0 while it is hidden.
    int panelReach() const;
    // The hint lines as shown: "1." and the first hint, and so on.
    QStringList shownHintLines() const;
private:
    int panelWidth() const;
    int panelHeight(int width) const;

    QStringList m_hints;
    int m_hintsUsed;
    std::function<void()> m_onNextHint;
    bool m_showFloatingButton;
    MotionClock m_motion;
    bool m_nudge = false;
    bool m_collapsed = false;
    std::unique_ptr<AppTimer> m_idleTimer;

    ScaledBox *m_panel = nullptr;
    AppText *m_header = nullptr;
    PressableWidget *m_next = nullptr;
    PressableWidget *m_close = nullptr;
    ScaledBox *m_lines = nullptr;
    QList<QPointer<AppText>> m_hintTexts;
    QList<ClockAnimation *> m_hintFades;
    HintFloatingButton *m_floating = nullptr;
    ClockAnimation *m_slide;
    ClockAnimation *m_wobble;
    bool m_panelWasShown = false;

    void buildPanel();
    void refresh();
    void resetIdleTimer();
    void onFloatingTap();
    void placeChildren() override;
};
