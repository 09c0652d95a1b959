#pragma once

#include <QImage>
#include <QWidget>

// The Raduza Dired page behind a game: black, with the night-sky picture covering it (cropped, never
// stretched). It paints all of itself, so the pages below are not repainted with every game frame.
class NinjaBackdrop : public QWidget {
    Q_OBJECT
public:
    explicit NinjaBackdrop(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The night sky scaled to cover the page, laid over black; null when the picture is missing.
    QImage coverOnBlack();

    // Only the picture at the covered size is kept: the full-size original (8 MB decoded) is decoded again
    // when the size changes, and never held beside it.
    QImage m_cover;
    QSize m_coverSize;
    bool m_missing = false;
};
