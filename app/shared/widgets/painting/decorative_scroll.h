#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"
#include "app/shared/widgets/painting/scroll_painter.h"
#include "app/shared/widgets/painting/scroll_pictures.h"

#include <QImage>
#include <QMarginsF>
#include <QPointer>

#include <memory>

class QGraphicsOpacityEffect;
class QSequentialAnimationGroup;
class QVariantAnimation;

// A block of content framed in a parchment scroll that unrolls from the middle 150 ms after it is shown.
// The content shows through a window that widens with the scroll and fades in over the second part.
class DecorativeScroll : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr int startDelayMs = 150;

    struct Colors {
        QColor parchment = QColor::fromRgba(0xFFFDFBF7);
        QColor wood = QColor::fromRgba(0xFF8B5A2B);
        QColor ink = QColor::fromRgba(0xFF4A2F13);
    };

    // `padding` is in design units.
    DecorativeScroll(QWidget *content, Colors colors, QMarginsF padding, int unrollMs = 1200, QWidget *parent = nullptr);

    // The delay then the unroll; started on first show, stopped on removal.
    QSequentialAnimationGroup *animation() const { return m_sequence; }
    QVariantAnimation *controller() const { return m_controller; }
    // p: the curved value clamped to 0..1.
    double progress() const;
    // The content window's fraction of the inner width and the content's opacity for progress p.
    struct Reveal {
        double left = 0, right = 0, fraction = 0, opacity = 0;
    };
    static Reveal revealFor(double width, QMarginsF paddingPx, double p);
    Reveal reveal() const;
    ScrollPainter painter() const;
    // The parchment as the widget paints it now (under the content window), at its size and screen scale.
    QImage picture();
    // The pictures the unroll lays its frames down from: begun when the scroll is shown, dropped once it is open.
    const ScrollPictures *unrollPictures() const { return m_unrolling.get(); }
    QWidget *content() const { return m_content; }
    // What a step of the unroll from one progress to another repaints: where either frame may hold anything.
    QRect repaintedOnStep(double from, double to) const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void layoutRequestSeen(QWidget *source) override;

private:
    Colors m_colors;
    QMarginsF m_padding;
    QWidget *m_window;
    QPointer<QWidget> m_content;
    QGraphicsOpacityEffect *m_opacity;
    QVariantAnimation *m_controller;
    QSequentialAnimationGroup *m_sequence;
    QImage m_picture; // the last parchment painted, and the progress it shows
    double m_pictureProgress = -1;
    double m_shownProgress = 0; // the progress the children were last placed for by the unroll
    std::unique_ptr<ScrollPictures> m_unrolling; // begun on show, kept while the scroll unrolls
    std::unique_ptr<ScrollPictures> m_restedPictures; // the unroll's, until the frame where it came to rest is shown
    QImage m_contentPicture; // the content as it draws itself, kept while it fades in
    bool m_takingContentPicture = false;
    bool m_contentPictureDue = false; // asked for within the start delay, after the show's layout requests
    QImage m_closedPicture; // the closed scroll where its rods reach, drawn at m_closedAt
    QPoint m_closedAt;
    bool closedPicture();
    QMarginsF paddingPx() const;
    // The content window at a fraction of the inner width, and the content's place in it.
    struct ContentWindow {
        QRect window;
        QPoint content;
    };
    ContentWindow contentWindowAt(double fraction) const;
    bool contentFading() const;
    void keepContentPicture();
    // The unroll's pictures for the present size and screen scale, begun anew when either changed.
    const ScrollPictures &unrollingPictures();
    void prepareUnroll();
    void placeChildren() override;
};
