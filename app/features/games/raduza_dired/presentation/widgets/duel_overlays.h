#pragma once

#include "app/shared/widgets/buttons/pressable_widget.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <optional>

class AppText;
class QVariantAnimation;

// The pill over a duel that tells of a lost connection: the learner's own (red) wins over the opponent's
// (orange). A new kind slides down from one banner height above with an overshoot while fading in (300 ms).
class DuelConnectionBanner : public ScaledWidget {
    Q_OBJECT
public:
    enum class Kind { self, opponent };
    static constexpr int kSlideMs = 300;
    static constexpr double kHeight = 40;

    explicit DuelConnectionBanner(bool isTablet, QWidget *parent = nullptr);

    // None hides it.
    void setKind(std::optional<Kind> kind);
    std::optional<Kind> kind() const { return m_kind; }
    QString text() const;
    // "connection_banner_self" / "connection_banner_opp" while shown.
    QString key() const;
    QVariantAnimation *animation() const { return m_slide; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<Kind> m_kind;
    QVariantAnimation *m_slide;
    QWidget *m_spinner;
};

// While the clock is out and the results are awaited: "TIME'S UP!" grows in (elastic, 600 ms) over a dark layer,
// with a spinner and "Calculating final scores...".
class TimesUpOverlay : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr int kGrowMs = 600;

    explicit TimesUpOverlay(QWidget *parent = nullptr);
    // Plays the growth again (each time the overlay appears).
    void replay();
    QVariantAnimation *animation() const { return m_grow; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void placeChildren() override;

private:
    QVariantAnimation *m_grow;
    QWidget *m_spinner;
    AppText *m_caption;
};

// A round emote button: the emoji in a translucent white circle; its accessible name is the emoji.
class EmoteButton : public PressableWidget {
    Q_OBJECT
public:
    EmoteButton(const QString &emoji, double size, QWidget *parent = nullptr);
    QString emoji() const { return m_emoji; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_emoji;
    double m_size;
};
