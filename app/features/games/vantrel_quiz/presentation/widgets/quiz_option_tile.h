#pragma once

#include "app/shared/widgets/buttons/pressable_widget.h"

#include <functional>

class AppText;
class HoverNudge;
class QVariantAnimation;

// The card of an answer option: a letter badge, the text, and a check symbol while selected.
class QuizOptionCard : public PressableWidget {
    Q_OBJECT
public:
    static constexpr int badgeChangeMs = 200;
    static constexpr int cardChangeMs = 220;

    QuizOptionCard(int position, const QString &text, bool selected, bool tablet, QWidget *parent = nullptr);

    void setSelectedLook(bool selected);
    void setTablet(bool tablet);
    void setHover(double t);
    AppText *label() const { return m_text; }
    int position() const { return m_position; }
    // The badge's colours as they show now (they blend between unselected and selected).
    QColor badgeFill() const;
    QColor letterColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void placeChildren() override;
    void scaleChanged() override;

private:
    int m_position;
    bool m_tablet;
    double m_badgeT;
    double m_cardT;
    double m_hoverT = 0;
    AppText *m_text;
    QVariantAnimation *m_badgeAnim;
    QVariantAnimation *m_cardAnim;
    double padding() const;
    double badgeSize() const;
    double checkSize() const;
    QRectF textRect(double width) const;
    void applyText();
    void placeText();
};

// An answer option: the card, nudged right on hover. A tap anywhere runs the handler, also when already selected.
class QuizOptionTile : public ScaledWidget {
    Q_OBJECT
public:
    QuizOptionTile(int position, const QString &text, bool selected, bool tablet, std::function<void()> onTap,
                   QWidget *parent = nullptr);

    // "A" for 0, "B" for 1, …
    static QString letter(int position);
    // The accent of a position, repeating every four.
    static QColor accent(int position);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setTablet(bool tablet);
    QString text() const { return m_textValue; }
    QuizOptionCard *card() const { return m_card; }
    HoverNudge *nudge() const { return m_nudge; }
    // Taps the option as a pointer would.
    void activate();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void placeChildren() override;

private:
    QString m_textValue;
    bool m_selected;
    QuizOptionCard *m_card;
    HoverNudge *m_nudge;
};
