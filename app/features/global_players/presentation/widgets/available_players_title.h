#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

// The players screen's subtitle: "Available " in bold with a gold gradient, then "Players" in grey.
class AvailablePlayersTitle : public ScaledWidget {
    Q_OBJECT
public:
    explicit AvailablePlayersTitle(QWidget *parent = nullptr);
    QString text() const { return QStringLiteral("Available Players"); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont titleFont() const;
};
