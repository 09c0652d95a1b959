#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPointer>

class QVariantAnimation;

// A panel that slides in from the left over its parent, over a dimmed scrim. A click beside the panel or
// Escape closes it. The owner keeps it the size of its parent.
class AppDrawer : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr int slideMs = 250;

    explicit AppDrawer(QWidget *panel, QWidget *parent = nullptr);

    void open();
    void close();
    bool isOpen() const { return m_open; }
    QWidget *panel() const { return m_panel; }
    QVariantAnimation *animation() const { return m_anim; }
    // The drawer that holds `widget`, if any.
    static AppDrawer *enclosing(const QWidget *widget);

signals:
    void openChanged(bool open);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPointer<QWidget> m_panel;
    QVariantAnimation *m_anim;
    double m_t = 0; // 0 closed .. 1 open
    bool m_open = false;
    void animateTo(double target);
    void placeChildren() override;
};
