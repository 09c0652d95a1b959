#pragma once

#include "app/shared/widgets/modals/live_backdrop.h"
#include "app/shared/widgets/modals/modal_barrier.h"

#include <QImage>

#include <functional>

class QVariantAnimation;
class ModalInputGuard;

enum class ModalAlignment { center, bottomCenter };

// The animated modal layer: the screen behind as it is now, blurred and dimmed, taking every pointer event,
// and the content centred (growing from 80 %) or at the bottom (sliding up), fading in over `duration`.
// While it animates the content is drawn from a picture of it; once in place it is the live widget.
class OverlayModal : public ModalBarrier {
    Q_OBJECT
public:
    OverlayModal(QWidget *child, bool isDismissible, int durationMs, std::function<void()> onDismiss,
                 ModalAlignment alignment, QWidget *host);
    ~OverlayModal() override;

    QWidget *child() const { return barrierContent(); }
    bool isDismissible() const { return m_dismissible; }
    ModalAlignment alignment() const { return m_alignment; }
    QVariantAnimation *animation() const { return m_anim; }
    bool isDismissing() const { return m_dismissing; }
    // The three animated values at the present time.
    double fade() const;
    double contentScale() const;
    double slide() const; // pixels below the resting place
    // Plays the exit animation, then calls onDismiss.
    void dismiss();
    // What is behind, blurred, as last painted (for tests and the kit sheet).
    const QImage &backdrop() const { return m_backdrop.picture(); }
    const LiveBackdrop &liveBackdrop() const { return m_backdrop; }
    // The layer sits inside a see-through widget over `pages` (a dialog route's content): the backdrop shows the
    // children of `pages` other than that widget.
    void setBackdropPages(QWidget *pages);
    // The picture the content is drawn from while it animates (null while the live content is shown).
    const QImage &contentPicture() const { return m_childPicture; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void placeChildren() override;
    void barrierTapped() override;
    // While the content is drawn from its picture (entry and exit), a press on it is no tap on the barrier.
    bool isBarrierPress(QPointF pos) const override { return !isOnContentPicture(pos); }

private:
    bool m_dismissible;
    std::function<void()> m_onDismiss;
    ModalAlignment m_alignment;
    QVariantAnimation *m_anim;
    LiveBackdrop m_backdrop;
    QImage m_childPicture;
    bool m_dismissing = false;
    ModalInputGuard *m_guard = nullptr;
    double m_progress = 0;

    QImage pictureOf(QWidget *widget) const;
    bool isOnContentPicture(QPointF pos) const;
    QRect childRect() const;
    void onProgress(double v);
};
