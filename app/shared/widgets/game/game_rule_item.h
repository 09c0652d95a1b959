#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"
#include "app/shared/widgets/painting/box_shadow.h"

#include <QPointer>

class AppText;

// The gold number badge of a rule.
class RuleNumberBadge : public ScaledWidget {
    Q_OBJECT
public:
    explicit RuleNumberBadge(const QString &number, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_number;
    CachedBoxShadow m_shadow; // blurred once per size, not on every repaint of the scroll around it
};

// One numbered rule of a rules scroll: the badge, the title over the description, and an optional trailing
// decoration, which screen readers do not read.
class GameRuleItem : public ScaledWidget {
    Q_OBJECT
public:
    GameRuleItem(const QString &number, const QString &title, const QString &description, QColor titleColor,
                 QColor descriptionColor, QWidget *trailing = nullptr, QWidget *parent = nullptr);

    AppText *titleView() const { return m_title; }
    AppText *descriptionView() const { return m_description; }
    RuleNumberBadge *badge() const { return m_badge; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void scaleChanged() override;

private:
    RuleNumberBadge *m_badge;
    AppText *m_title, *m_description;
    QPointer<QWidget> m_trailing;
    int textWidth(int width) const;
    void placeChildren() override;
};
