#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPointer>

// Installs for its child a copy of the theme whose snack bars are 480 units wide on windows of 600 units or
// more, and unset (the window less the floating margins) on narrower ones.
class SnackBarWidth : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr double wideWidth = 480;

    explicit SnackBarWidth(QWidget *child = nullptr, QWidget *parent = nullptr);
    QWidget *child() const { return m_child; }

private:
    QPointer<QWidget> m_child;
    int m_applied = -1;
    // Places the child and installs its theme when the window changed width class.
    void placeChildren() override;
};
