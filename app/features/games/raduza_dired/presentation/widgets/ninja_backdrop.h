#pragma once

#include <QPixmap>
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
    QPixmap m_background;
    QPixmap m_cover;
    QSize m_coverSize;
};
