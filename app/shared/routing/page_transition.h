#pragma once

#include <QImage>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <chrono>

class Navigator;

// The fade between two pages of a navigator: on the way in the incoming page fades in over the outgoing one,
// on the way back the leaving page fades out over the one below. The page shown after the navigation is in
// place from the start and paints itself live, as at rest, whatever it does meanwhile (a scroll unrolling, a
// picture arriving); this layer over the navigator's pages holds only a picture of the page going away (hidden
// or removed as the fade begins, so it no longer changes) and draws it at the opacity that leaves the live page
// showing at its own. A shared-element flight can follow `progressChanged` between `outgoingPage()` and
// `incomingPage()`.
class PageTransition : public QWidget {
    Q_OBJECT
public:
    enum class Direction { forward, back };

    // `outgoing` is the picture of the page going away: what was shown before on the way in, the leaving page on
    // the way back. The layer takes the navigator's whole area.
    PageTransition(Navigator *navigator, Direction direction, QWidget *outgoingPage, QImage outgoing,
                   QWidget *incomingPage, std::chrono::milliseconds duration);

    Direction direction() const { return m_direction; }
    QWidget *outgoingPage() const { return m_outgoingPage; }
    QWidget *incomingPage() const { return m_incomingPage; }
    // Elapsed share of the duration, 0 to 1.
    double progress() const;
    // The opacity of the fading page (incoming on the way in, leaving on the way back), along the curve.
    double fadingOpacity() const;
    // The opacity this layer draws the page going away at: the live page under it then shows at its own.
    double goneOpacity() const;
    QVariantAnimation *animation() const { return m_animation; }

signals:
    void progressChanged(double progress);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Direction m_direction;
    QPointer<QWidget> m_outgoingPage;
    QPointer<QWidget> m_incomingPage;
    QImage m_outgoing;
    QVariantAnimation *m_animation;
};
