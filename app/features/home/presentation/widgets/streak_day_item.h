#pragma once

#include "app/features/home/domain/services/streak_week.h"
#include "app/shared/widgets/layout/scaled_widget.h"

// One weekday of the streak card: the label above a circle that shows played (a tick), today (an orange
// ring) or another day (grey).
class StreakDayItem : public ScaledWidget {
    Q_OBJECT
public:
    enum class Look { played, today, other };

    StreakDayItem(StreakWeekDay day, bool large, QWidget *parent = nullptr);
    const StreakWeekDay &day() const { return m_day; }
    // The first rule that holds: played, today, any other day.
    Look look() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StreakWeekDay m_day;
    bool m_large;
    double circle() const { return m_large ? 56 : 36; }
    double labelSize() const { return m_large ? 20 : 15; }
};
