#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QMarginsF>
#include <QPointer>

// A page frame in the theme's page background with the body padded (design units).
class AppScaffold : public ScaledWidget {
    Q_OBJECT
public:
    explicit AppScaffold(QWidget *body = nullptr, QMarginsF padding = QMarginsF(16, 0, 16, 0), QWidget *parent = nullptr);
    void setBody(QWidget *body);
    QWidget *body() const { return m_body; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QWidget> m_body;
    QMarginsF m_padding;
    void placeChildren() override;
};
