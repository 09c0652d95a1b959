#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

class AppText;

// "Online" in green or "Offline" in red, with a dot, on a pill tinted in the same colour.
class OnlineStatusIndicator : public ScaledWidget {
    Q_OBJECT
public:
    explicit OnlineStatusIndicator(bool online, QWidget *parent = nullptr);
    void setOnline(bool online);
    bool isOnline() const { return m_online; }
    QColor color() const;
    AppText *labelView() const { return m_label; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void scaleChanged() override;

private:
    bool m_online;
    AppText *m_label;
    void placeChildren() override;
};
