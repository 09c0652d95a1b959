#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

class AppText;
class CircularProgress;

// A full-width strip over the race that tells of a lost connection: a small white spinner and a bold white
// line on red (the learner's own) or orange (the opponent's).
class RaceConnectionStrip : public ScaledWidget {
    Q_OBJECT
public:
    enum class Kind { self, opponent };
    static constexpr double kHeight = 36;

    explicit RaceConnectionStrip(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    QString text() const;
    QColor colour() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void placeChildren() override;

private:
    Kind m_kind;
    CircularProgress *m_spinner;
    AppText *m_text;
};
