#pragma once

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <chrono>
#include <memory>
#include <optional>

class AppClock;
class CircularProgress;
class QAbstractScrollArea;

// Pull-to-refresh for a scroll area: pulling past the top, by dragging the content down or turning the wheel
// further up while the list is at its top, asks for one refresh once the pull passes `threshold` (design
// units); a spinner stands at the top of the area while the refresh runs. Further pulling during a refresh does
// nothing, and the next refresh needs a new pull past the threshold. A wheel pull is one turn of the wheel: it ends
// when the wheel rests for `kWheelRest`, and a turn that has asked for its refresh asks for no other.
class PullToRefresh : public QObject {
    Q_OBJECT
public:
    static constexpr double kThreshold = 80;
    // A wheel notch (120 eighths of a degree) pulls this far.
    static constexpr double kPullPerNotch = 30;
    // A pause this long without a notch ends the wheel's turn.
    static constexpr std::chrono::milliseconds kWheelRest{300};

    PullToRefresh(QAbstractScrollArea *area, QColor spinnerColor, std::shared_ptr<AppClock> clock);

    bool isRefreshing() const { return m_refreshing; }
    double pulled() const { return m_pulled; }
    CircularProgress *spinner() const { return m_spinner; }
    // The refresh has ended: the spinner goes.
    void endRefresh();

signals:
    void refreshRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The area's life is watched through a plain object pointer: a typed one casts on every read, and read while
    // the area is being destroyed that cast names a type the object no longer is.
    QAbstractScrollArea *area() const { return m_areaAlive ? m_area : nullptr; }
    QAbstractScrollArea *m_area;
    QPointer<QObject> m_areaAlive;
    // The viewport watched, kept so that events sent while the area is being destroyed are told apart without
    // calling into it.
    QWidget *m_viewport;
    std::shared_ptr<AppClock> m_clock;
    CircularProgress *m_spinner;
    double m_pulled = 0; // design units past the top
    std::optional<QPoint> m_dragFrom;
    bool m_refreshing = false;
    std::optional<std::chrono::milliseconds> m_lastNotch; // the present wheel turn's last notch
    bool m_turnSpent = false; // the present wheel turn has asked for its refresh

    void wheelNotches(double notches);
    bool atTop() const;
    void pull(double designUnits);
    void release();
    void placeSpinner();
};
