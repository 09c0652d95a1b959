#pragma once

#include <QImage>
#include <QPointer>
#include <QRegion>

class QPainter;
class QWidget;

// The pages under a modal layer as they are now, blurred: what the layer paints behind its content. It keeps a
// sharp picture of the layer's host (its widgets other than the modal layers, in host coordinates) and a blurred
// one made at a fraction of its resolution (a wide blur loses nothing to that, and costs that fraction squared),
// drawn scaled up smoothly. A paint of the layer brings them up to date inside the region it paints: the pages are
// drawn there again (QWidget::render, which lays nothing out), compared with the sharp picture tile by tile, and
// only the tiles that differ are blurred anew, with what their blur reaches. A page at rest never repaints, so
// neither does the layer.
class LiveBackdrop {
public:
    LiveBackdrop(QWidget *layer, double sigma);

    // The widget whose children are the pages, when it is not the layer's host: the layer sits inside a
    // see-through widget over them (its own ancestors are left out). Everything is drawn again at the next refresh.
    void setPages(QWidget *pages);

    // Brings the pictures up to date inside `region` (layer coordinates) and returns where the blurred picture
    // changed outside it (a change's blur reaches past the region its page repainted): the layer repaints that
    // next. The first call, or one after the layer changed size, draws everything.
    QRegion refresh(const QRegion &region);
    // The blurred picture inside `region`.
    void paint(QPainter &painter, const QRegion &region) const;
    // The blurred picture at its reduced resolution (its device pixel ratio maps layer coordinates onto it).
    const QImage &picture() const { return m_blurred; }
    // How many pixels of the blurred picture were blurred since the layer was made (a page at rest adds none).
    qint64 blurredPixels() const { return m_blurredPixels; }

private:
    QWidget *m_layer;
    QPointer<QWidget> m_pages;
    double m_sigma;
    int m_factor = 1; // device pixels per blurred pixel, along each axis
    QImage m_sharp;   // device pixels
    QImage m_small;   // m_sharp averaged over m_factor × m_factor blocks
    QImage m_blurred; // m_small blurred
    qint64 m_blurredPixels = 0;

    QWidget *pages() const;
    void drawPages(QPainter &painter, const QRegion &logical) const;
    QRect deviceRect(const QRectF &logical) const;
    QRect logicalRect(const QRect &device) const;
    double smallSigma() const;
    // The tiles of `device` (a rectangle of the sharp picture, on the tile grid) whose pixels differ from `fresh`
    // (drawn over the same rectangle); the sharp picture takes the new pixels, the reduced one their averages.
    QList<QRect> takeChanges(const QImage &fresh, const QRect &device);
    void shrink(const QRect &device);
    void rebuild();
};
