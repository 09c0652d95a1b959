#pragma once

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <optional>

class CircularProgress;
class QAbstractScrollArea;

// Pull-to-refresh for a scroll area: pulling past the top, by dragging the content down or turning the wheel
// further up while the list is at its top, asks for one refresh once the pull passes `threshold` (design
// units); a spinner stands at the top of the area while the refresh runs. Further pulling during a refresh does
// nothing, and the next refresh needs a new pull past the threshold.
class PullToRefresh : public QObject {
    Q_OBJECT
public:
    static constexpr double kThreshold = 80;
    // A wheel notch (120 eighths of a degree) pulls this far.
    static constexpr double kPullPerNotch = 30;

    PullToRefresh(QAbstractScrollArea *area, QColor spinnerColor);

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
    QPointer<QAbstractScrollArea> m_area;
    CircularProgress *m_spinner;
    double m_pulled = 0; // design units past the top
    std::optional<QPoint> m_dragFrom;
    bool m_refreshing = false;

    bool atTop() const;
    void pull(double designUnits);
    void release();
    void placeSpinner();
};
