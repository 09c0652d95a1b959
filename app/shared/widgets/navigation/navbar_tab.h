#pragma once

#include "app/shared/widgets/buttons/pressable_widget.h"

class QVariantAnimation;

// The pressable tab on a ledge that both navigation bars use. The floating kind is a pill whose label shows
// only while selected; the side kind is a 96-wide card with the label under the icon that rises under the
// pointer. Pressed and hovered flags are purely visual; selection comes from the owner.
class NavbarTab : public PressableWidget {
    Q_OBJECT
public:
    enum class Kind { floating, side };
    static constexpr double ledgeDepth = 2.8;
    static constexpr double hoverRise = 3;

    NavbarTab(Kind kind, const QString &icon, const QString &label, bool selected, QColor highlight,
              QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    QString label() const { return m_label; }
    // Selection comes from the owner; it moves the ledge and the face.
    void select(bool selected);
    // The animated values now (design units; the label factor 0 hidden .. 1 shown).
    double ledge() const { return m_ledge; }
    double faceOffset() const { return m_offset; }
    double iconInset() const { return m_inset; }
    double labelFactor() const { return m_labelT; }
    // Targets for the present flags.
    double targetLedge() const;
    double targetOffset() const;
    double targetInset() const;
    QColor faceColor() const;
    QColor borderColor() const;
    double borderWidth() const;
    // Every running animation of the tab, for tests and screens that finish them at once.
    QList<QVariantAnimation *> animations() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void pressedChanged() override;
    void hoveredChanged() override;
    void scaleChanged() override;

private:
    Kind m_kind;
    QString m_icon, m_label;
    QColor m_highlight;
    double m_ledge, m_offset, m_inset, m_labelT;
    QVariantAnimation *m_ledgeAnim, *m_offsetAnim, *m_insetAnim, *m_labelAnim;
    void retarget();
    QFont labelFont() const;
    QRectF faceRect(double offset) const; // pixels
    QColor labelColor() const;
};
