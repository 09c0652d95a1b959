#pragma once

#include <QImage>
#include <QRegion>

class QPainter;
class QWidget;

// The pages under a modal layer as they are now, blurred: what the layer paints behind its content. It keeps two
// pictures of the layer's host (its widgets other than the modal layers, in host coordinates): one sharp, one
// blurred. A paint of the layer brings them up to date inside the region it paints: the pages are drawn there
// again (QWidget::render, which lays nothing out) and only the pixels that differ from the sharp picture are
// blurred anew, with what their blur reaches. A page at rest never repaints, so neither does the layer.
class LiveBackdrop {
public:
    LiveBackdrop(QWidget *layer, double sigma);

    // Brings the pictures up to date inside `region` (layer coordinates) and returns where the blurred picture
    // changed outside it (a change's blur reaches past the region its page repainted): the layer repaints that
    // next. The first call, or one after the layer changed size, draws everything.
    QRegion refresh(const QRegion &region);
    // The blurred picture inside `region`.
    void paint(QPainter &painter, const QRegion &region) const;
    const QImage &picture() const { return m_blurred; }
    // How many device pixels were blurred since the layer was made (a page at rest adds none).
    qint64 blurredPixels() const { return m_blurredPixels; }

private:
    QWidget *m_layer;
    double m_sigma;
    QImage m_sharp;
    QImage m_blurred;
    qint64 m_blurredPixels = 0;

    void drawPages(QPainter &painter, const QRegion &logical) const;
    QRect deviceRect(const QRectF &logical) const;
    QRect logicalRect(const QRect &device) const;
    // The smallest device rectangle holding the pixels of `device` (a rectangle of the sharp picture) that differ
    // from `fresh` (drawn over the same rectangle); the sharp picture takes the new pixels.
    QRect takeChanges(const QImage &fresh, const QRect &device);
    void rebuild();
};
