#pragma once

#include "app/core/theme/app_theme.h"
#include "app/shared/widgets/layout/scaled_box.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointer>

#include <functional>
#include <optional>

class AppPressedContainer;
class AppText;
class HoverNudge;

struct OptionBlockItem {
    QString title;
    QString icon; // icon ligature name
    std::function<void()> onTap;
    std::optional<QColor> textColor;
    std::optional<QColor> iconColor;
    std::function<QWidget *()> trailing; // builds the trailing view (a switch in the audio settings)
};

// One option row: a white box with a border that slides right and glows under the mouse.
class OptionRow : public ScaledBox {
    Q_OBJECT
public:
    explicit OptionRow(const OptionBlockItem &item, QWidget *parent = nullptr);
    void setGlow(double t);
    double glow() const { return m_t; }
    // The white box of the row (pixels, row coordinates).
    QPainterPath boxShape() const;
    bool isPressed() const { return m_pressed; }
    bool hasOnTap() const { return static_cast<bool>(m_onTap); }
    // Runs the row's action, as a completed tap would.
    Q_INVOKABLE void activate();
    AppText *titleLabel() const { return m_title; }
    QWidget *trailingView() const { return m_trailing; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void scaleChanged() override;

private:
    std::function<void()> m_onTap;
    double m_t = 0;
    bool m_pressed = false;
    AppText *m_title;
    QWidget *m_icon;
    QPointer<QWidget> m_trailing;
    const AppComponentThemes::OptionsBlock &look() const;
    void applySizes();
};

// A titled group of option rows on a white pressable block without a tap action.
class OptionsBlock : public ScaledBox {
    Q_OBJECT
public:
    OptionsBlock(const QString &title, const QList<OptionBlockItem> &items, QWidget *parent = nullptr);
    QList<HoverNudge *> rows() const { return m_rows; }
    AppPressedContainer *block() const { return m_block; }

protected:
    void scaleChanged() override;

private:
    AppText *m_title;
    AppPressedContainer *m_block;
    ScaledBox *m_column;
    QList<HoverNudge *> m_rows;
    void applySizes();
};
