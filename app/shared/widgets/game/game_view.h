#pragma once

#include <QImage>
#include <QMap>
#include <QPointer>
#include <QList>
#include <QRect>
#include <QSizeF>
#include <QWidget>

#include <functional>

class GameLoop;
class ViewGround;

// The widget a game is drawn in: its world is painted in design units (the scale comes from the view's
// ancestors) after every frame of the loop, and named overlays ("HUD", "Answers") lie over it, each
// filling the view.
//
// The world is painted into a picture the view owns, on the GUI thread, and that picture is then drawn into the
// view. Only what moved is cleared and repainted:
// the part of the view the world covered before a frame and the part it covers after it, within one rectangle.
// Over a ground (the opaque widget it lies on) the picture starts as the ground's look: the world is cleared to
// the ground, the view paints opaque, and a frame copies the picture instead of repainting the ground under a
// blended world.
class GameView : public QWidget {
    Q_OBJECT
public:
    // Paints the world and returns the rectangles of the view it painted on, in the view's pixels (they may
    // overlap; nothing it paints may lie outside them). It runs on a painter opened on the view's picture (which
    // carries the screen's pixel ratio) and reads the game, no widget. Qt's raster engine hands a blend of more than
    // about a hundred spans to its thread pool in pieces and waits for them: a painter that draws tall pictures
    // draws them in bands of rows.
    using WorldPainter = std::function<QList<QRect>(QPainter &painter, QSizeF designSize)>;

    explicit GameView(QWidget *parent = nullptr);

    void setWorldPainter(WorldPainter painter);
    // The opaque widget the view lies on (see ViewGround); null: the view is transparent over what lies under it.
    void setGround(QWidget *ground);
    // Paints the world anew after every frame of `loop`.
    void follow(GameLoop *loop);
    // Paints the world's picture anew and asks to repaint the rectangle around where the world was and where
    // it is now (one rectangle: Qt's raster engine paints through a clip of many pieces span by span, which
    // costs more than the pixels it saves); returns that rectangle.
    QRect refreshWorld();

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
    // Whether the picture has the view's size and pixel ratio, and the world was painted on it since.
    bool worldPictureFits() const;
    // Paints the world into the picture (a new one when the size or ratio changed); false when the whole view
    // must be repainted, not only where the world moved.
    bool paintWorld();
    // Makes the pixels of `pieces` (view pixels) what they were before the world: the ground's, or transparent.
    void clearWorld(const QList<QRect> &pieces, const QImage &ground);
    // Draws the picture's pixels under `viewRect` (view pixels) with `painter`.
    void drawPicture(QPainter &painter, const QRect &viewRect) const;

    // The ground changed: the picture is made again, and the view paints opaque while the ground is usable.
    void groundChanged();

    WorldPainter m_painter;
    ViewGround *m_ground;
    QMap<QString, QPointer<QWidget>> m_overlays;
    QImage m_world;
    QList<QRect> m_worldPieces; // where the picture holds the world, in view pixels, none overlapping another
    bool m_worldPainted = false;
    bool m_onGround = false; // the picture starts as the ground (it is opaque)
};
