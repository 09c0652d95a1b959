#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>

class QWidget;

// The look of the widget a game view lies on, under the view: kept as a picture of the view's pixels, taken
// again whenever either widget moves, changes size or shows or hides. Only an opaque widget (one that paints
// every pixel of its own, without its children) can be a ground.
class ViewGround : public QObject {
    Q_OBJECT
public:
    explicit ViewGround(QWidget *view);

    void setWidget(QWidget *ground);
    // Whether a ground is there to paint on: set, opaque, not hidden and in the view's window.
    bool isUsable() const;
    // The ground under the view at the view's size and pixel ratio; null when it is not usable.
    const QImage &picture();

signals:
    // What lies under the view may look different now.
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_view;
    QPointer<QWidget> m_ground;
    QImage m_picture;
    bool m_stale = true;
};
