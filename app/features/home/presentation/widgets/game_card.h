#pragma once

#include "app/shared/widgets/buttons/app_pressed_container.h"

#include <QPixmap>

class QVariantAnimation;

// What one game card shows and opens.
struct GameCardInfo {
    QString title;
    QString tag;
    QString artwork; // asset path
    QColor face;
    QColor edge;
    QString route;
    QString sharedTag; // "game_card_" + title
};

// A raised card of one game: artwork, bold title and the tag in a small pill, scaled down to fit. Under the
// mouse it lifts and tilts towards the viewer over 400 ms; while lifted it is painted by the section's
// overlay, above its neighbours.
class GameCard : public AppPressedContainer {
    Q_OBJECT
public:
    static constexpr int liftMs = 400;

    GameCard(GameCardInfo info, std::function<void()> onTap, QWidget *parent = nullptr);
    const GameCardInfo &info() const { return m_info; }
    // Lift progress 0..1 as animated now.
    double tilt() const { return m_t; }
    bool isLifted() const { return m_t > 0; }
    QVariantAnimation *tiltAnimation() const { return m_tiltAnim; }
    // The card's whole picture in its own coordinates (face, edge, content, focus ring).
    void paintCard(QPainter &painter) const;

signals:
    void tiltChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void hoveredChanged() override;

private:
    GameCardInfo m_info;
    QPixmap m_art;
    double m_t = 0;
    QVariantAnimation *m_tiltAnim;
    void paintContent(QPainter &painter) const;
};
