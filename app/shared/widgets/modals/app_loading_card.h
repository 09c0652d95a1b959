#pragma once

#include "app/core/theme/app_theme.h"
#include "app/shared/widgets/layout/scaled_widget.h"

class AppText;
class QVariantAnimation;

// Two overlapping circles that grow and shrink in turn, one cycle per the theme's bounce time.
class DoubleBounceSpinner : public ScaledWidget {
    Q_OBJECT
public:
    DoubleBounceSpinner(double size, QColor color, QWidget *parent = nullptr);
    QVariantAnimation *animation() const { return m_anim; }
    QSize sizeHint() const override { return QSize(px(m_size), px(m_size)); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    double m_size;
    QColor m_color;
    QVariantAnimation *m_anim;
};

// The blocking progress card: a spinner over a message, no button and no close action.
class AppLoadingCard : public ScaledWidget {
    Q_OBJECT
public:
    explicit AppLoadingCard(const QString &message, QWidget *parent = nullptr);
    QString message() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DoubleBounceSpinner *m_spinner;
    AppText *m_message;
    const AppComponentThemes::LoadingCard &look() const;
    QRect cardRect() const;
    void placeChildren() override;
};
