#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

class AppText;
class QVariantAnimation;

// The top of a two-player match's results: a large emoji that grows in from nothing (elastic, 800 ms) over
// the title. The caller decides both from the match's outcome.
class MatchResultHeadline : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr int kGrowMs = 800;

    struct Look {
        double emojiSize = 80;
        double titleSize = 32;
        QColor titleColour = Qt::white;
    };

    MatchResultHeadline(const QString &emoji, const QString &title, Look look, QWidget *parent = nullptr);

    QString emoji() const { return m_emoji; }
    AppText *title() const { return m_title; }
    QVariantAnimation *animation() const { return m_grow; }
    // The emoji's scale now, 0 to 1 (overshooting on the way).
    double emojiScale() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void placeChildren() override;

private:
    QString m_emoji;
    Look m_look;
    AppText *m_title;
    QVariantAnimation *m_grow;
};
