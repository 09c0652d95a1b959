#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

class QVariantAnimation;

// A waved emoji: drawn (by default 48 high) 32 in from the edges at an alignment of the area it covers, it rises by 0.6 of its
// height over 1.5 s and fades out over the last half second, once. Then it stays invisible until removed.
class FloatingEmojiGestureWidget : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr int riseMs = 1500;
    static constexpr int fadeStartMs = 1000;

    // Its size and its inset from the edges, in design units.
    struct Look {
        double size = 48;
        double inset = 32;
    };

    FloatingEmojiGestureWidget(const QString &emoji, Qt::Alignment alignment, QWidget *parent = nullptr);
    FloatingEmojiGestureWidget(const QString &emoji, Qt::Alignment alignment, Look look, QWidget *parent = nullptr);

    QString emoji() const { return m_emoji; }

    QVariantAnimation *animation() const { return m_anim; }
    // The emoji's box now (pixels) and its opacity.
    QRectF emojiRect() const;
    double opacity() const;
    // For elapsed time `ms`: the rise as a fraction of the emoji's height, and the opacity.
    static double riseAt(int ms);
    static double opacityAt(int ms);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QString m_emoji;
    Qt::Alignment m_alignment;
    Look m_look;
    QVariantAnimation *m_anim;
    int elapsed() const;
    QFont emojiFont() const;
};
