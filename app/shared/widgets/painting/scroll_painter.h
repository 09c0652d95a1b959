#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSizeF>

class QPainter;

// The parchment scroll between two wooden rods, unrolled to progress p (0 closed, 1 open).
struct ScrollPainter {
    QColor parchment, wood, ink;
    double progress = 0;

    // Where the parts stand for an area W × H at progress p (pixels of the area).
    struct Geometry {
        double rodWidth = 0, centre = 0, leftRod = 0, rightRod = 0, parchmentLeft = 0, parchmentWidth = 0;
        double bandTop = 0, bandHeight = 0;
    };
    static Geometry geometry(QSizeF size, double progress);
    // The wood colour's lightness raised by `amount` (clamped to 0..1).
    static QColor lightened(const QColor &color, double amount);

    // The blur of the shadow under the parchment, in pixels: it reaches three times as far.
    static constexpr double shadowBlur = 10;

    void paint(QPainter &painter, QSizeF size) const;
    // The three layers `paint` draws, bottom to top: the shadow under the parchment, the parchment with its
    // shades, curls, grain and lines, and the two rods.
    void paintShadow(QPainter &painter, QSizeF size) const;
    void paintParchment(QPainter &painter, QSizeF size) const;
    void paintRods(QPainter &painter, QSizeF size) const;
    // The scroll alone on a transparent picture of `size` at `ratio` device pixels per pixel: what `paint` draws
    // there, painted on one thread (see paintAsOneJob).
    QImage picture(QSize size, qreal ratio) const;
    // A new painter must repaint exactly when its progress differs.
    bool shouldRepaint(const ScrollPainter &previous) const { return previous.progress != progress; }

private:
    void paintRod(QPainter &painter, double x, double w, double y0, double d) const;
    void paintKnob(QPainter &painter, QPointF centre, double size) const;
};
