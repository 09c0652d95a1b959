#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

// The three-step winners' podium under the top three. Painted from PodiumGeometry into a picture that is
// kept per size, so the animated background behind it never makes it paint again.
class Podium3D : public QWidget {
    Q_OBJECT
public:
    struct Colors {
        QColor first, second, third;
    };
    explicit Podium3D(Colors colors, QWidget *parent = nullptr);

    // The podium for a box of `size` pixels (device pixel ratio `dpr`).
    static QImage render(QSize size, const Colors &colors, qreal dpr = 1);
    int renders() const { return m_renders; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Colors m_colors;
    QImage m_cache;
    int m_renders = 0;
};
