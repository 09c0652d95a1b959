#pragma once

#include <QMap>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <functional>

class GameLoop;

// The widget a game is drawn in: its world is painted in design units (the scale comes from the view's
// ancestors) after every frame of the loop, and named overlays ("HUD", "Answers") lie over it, each
// filling the view.
class GameView : public QWidget {
    Q_OBJECT
public:
    // Paints the world; it runs as one job of Qt's thread pool while the view waits (see paintInOneJob), so
    // it reads the game and changes no widget.
    using WorldPainter = std::function<void(QPainter &painter, QSizeF designSize)>;

    explicit GameView(QWidget *parent = nullptr);

    void setWorldPainter(WorldPainter painter) { m_painter = std::move(painter); }
    // Repaints after every frame of `loop`.
    void follow(GameLoop *loop);

    void addOverlay(const QString &name, QWidget *overlay);
    QWidget *overlay(const QString &name) const { return m_overlays.value(name); }
    QStringList overlayNames() const { return m_overlays.keys(); }

    // Pixels per design unit, and the view's size in design units.
    double unitScale() const;
    QSizeF designSize() const;

signals:
    void designSizeChanged(QSizeF size);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    WorldPainter m_painter;
    QMap<QString, QPointer<QWidget>> m_overlays;
};
