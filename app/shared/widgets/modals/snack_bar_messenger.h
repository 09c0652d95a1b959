#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QColor>
#include <QPointer>
#include <QQueue>
#include <QSequentialAnimationGroup>

#include <chrono>
#include <optional>

class AppText;


struct SnackBarRequest {
    QString message;
    std::optional<QColor> backgroundColor;
    std::chrono::milliseconds duration{4000};
};

// The floating snack bar as shown.
class SnackBarView : public ScaledWidget {
    Q_OBJECT
public:
    SnackBarView(const SnackBarRequest &request, bool centred, QWidget *parent);
    QString message() const;
    QColor backgroundColor() const { return m_background; }
    bool isCentred() const { return m_centred; }
    void setOpacity(double opacity);
    int heightFor(int width) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void placeChildren() override;

private:
    QColor m_background;
    bool m_centred;
    double m_opacity = 0;
    AppText *m_text;
};

// Hosts the application's content and shows snack bars over it one at a time, each for its own duration:
// one requested while another is visible waits until that one has gone.
class SnackBarMessenger : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr int transitionMs = 250;

    explicit SnackBarMessenger(QWidget *child = nullptr, QWidget *parent = nullptr);
    void setChild(QWidget *child);
    QWidget *child() const { return m_child; }

    void show(const SnackBarRequest &request);
    SnackBarView *current() const { return m_view; }
    int queued() const { return static_cast<int>(m_queue.size()); }
    // The life of the snack bar shown now: entry, its duration, exit.
    QSequentialAnimationGroup *currentAnimation() const { return m_life; }

    static SnackBarMessenger *of(const QWidget *context);
    // Marks `w` as something a snack bar must not cover (a page's link at its bottom edge): while it is
    // shown, a snack bar floats above it instead of over it.
    static void keepClear(QWidget *w);

protected:
    void placeChildren() override;
    void scaleChanged() override;

private:
    QPointer<QWidget> m_child;
    QQueue<SnackBarRequest> m_queue;
    QPointer<SnackBarView> m_view;
    QPointer<QSequentialAnimationGroup> m_life;
    void next();
    void placeView();
};
