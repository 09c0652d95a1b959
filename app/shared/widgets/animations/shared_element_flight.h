#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QHash>
#include <QPixmap>
#include <QPointer>

class QVariantAnimation;

// The flight of a shared element between two pages: a rectangle moves and resizes from the source
// element's rectangle to the destination's, its bottom corners rounding from 24 to 32 units, and shows a
// picture of the destination element at that element's own size, top-centred and clipped by it. Both ends are hidden while it flies; at the end the overlay is removed and the destination shown.
class SharedElementFlight : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr int defaultDurationMs = 300;

    // Where each tagged element of `page` stands, in `host` coordinates; taken before the page changes.
    static QHash<QString, QRect> capture(QWidget *page, QWidget *host);
    // Starts a flight over `host` for every tag of `incoming` that `from` also holds. Returns the flights.
    static QList<SharedElementFlight *> flyBetween(QWidget *host, const QHash<QString, QRect> &from, QWidget *incoming,
                                                   int durationMs = defaultDurationMs);

    SharedElementFlight(QWidget *host, const QRect &from, QWidget *destination, int durationMs);

    QVariantAnimation *animation() const { return m_anim; }
    QRect fromRect() const { return m_from; }
    QRect toRect() const;
    // The rectangle and bottom corner radius (design units) at progress t.
    QRectF rectAt(double t) const;
    static double radiusAt(double t) { return 24 + (32 - 24) * t; }
    double progress() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect m_from;
    QPointer<QWidget> m_destination;
    QPointer<QWidget> m_host;
    QPixmap m_picture;
    QVariantAnimation *m_anim;
    void finish();
};
