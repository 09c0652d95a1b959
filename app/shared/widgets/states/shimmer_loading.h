#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPointer>

class QGraphicsOpacityEffect;
class QVariantAnimation;

// Shows the placeholder while loading and the content otherwise. When the shown view changes to another
// view (placeholder against content, or one content view against another), the two cross-fade over
// 300 ms, stacked (the kit's motion setting may make that instant: the new view then replaces the old at once);
// showing the same view again does not fade.
class ShimmerLoading : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr int fadeMs = 300;

    ShimmerLoading(bool isLoading, QWidget *placeholder, QWidget *content, QWidget *parent = nullptr);

    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }
    // Replaces the placeholder or the content; the previous one is deleted unless it is still shown or fading.
    void setPlaceholder(QWidget *placeholder);
    void setContent(QWidget *content);
    QWidget *shownView() const { return m_shown; }
    QWidget *outgoingView() const { return m_outgoing; }
    QVariantAnimation *animation() const { return m_anim; }
    // The opacity the given child is drawn at now (1 when not fading).
    double opacityOf(const QWidget *view) const;

    QSize sizeHint() const override;

private:
    bool m_loading;
    QPointer<QWidget> m_placeholder, m_content, m_shown, m_outgoing;
    QPointer<QGraphicsOpacityEffect> m_inEffect, m_outEffect;
    QVariantAnimation *m_anim;
    void adopt(QWidget *view);
    void show(QWidget *view);
    void finishFade();
    void placeChildren() override;
};
