#pragma once

#include <QFlags>
#include <QWidget>

#include <memory>

class AppTheme;
class QChildEvent;

// Base of the kit's widgets: sizes in design units converted with the scale found up the parent chain,
// and a hook that runs whenever that scale changes (fonts, margins and spacings follow).
class ScaledWidget : public QWidget {
    Q_OBJECT
public:
    explicit ScaledWidget(QWidget *parent = nullptr);
    ~ScaledWidget() override;

    double scale() const;
    int px(double design) const;
    double pxf(double design) const;
    const AppTheme &theme() const;
    // The "a : b" pairs: the tablet value when the window is of the tablet class, else the other.
    double pick(double tablet, double phone) const;
    bool isTablet() const;

    // What a widget does when a layout request it follows asks for other sizes.
    enum class LayoutAnswer : unsigned char {
        place = 0x1,        // places its children again
        grow = 0x2,         // tells its own parent that it asks for another size
        repaint = 0x4,      // paints again: what it draws follows where its children stand
        nextTurn = 0x8,     // answers on the next turn, once the source has laid its own children out
        toScrollArea = 0x10 // hands the request to the scroll area whose viewport the source is
    };
    Q_DECLARE_FLAGS(LayoutAnswers, LayoutAnswer)

protected:
    // Runs when the scale or the window's width class changed; the children are placed again right after.
    // Default: re-applies the design margins and spacings of the layout, and asks for a new layout pass.
    virtual void scaleChanged();
    // Where a widget that places its children by hand does so. Runs on every resize and after every change of
    // scale; a widget calls it again when what it places changes (a new text). Default: nothing.
    virtual void placeChildren() {}
    // Follows the layout requests that reach `source`: a child (with a layout of its own, or whose children post
    // theirs to it) or this widget itself, where its children without a layout post theirs. The answer is given
    // only when what the source and its children ask for (their sizes, which of them are shown, which there are)
    // changed since the last answer, and never while this widget places its children: a placing that makes a
    // child ask again ends there, and a page at rest does no work.
    void followLayoutRequests(QWidget *source, LayoutAnswers answer = LayoutAnswer::place);
    // Runs on every layout request followed, before the answer, whether or not what was asked for changed: for
    // what a widget keeps of the source besides its place (a picture of it). Default: nothing.
    virtual void layoutRequestSeen(QWidget *source);
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct LayoutFollow;
    double m_lastScale = -1;
    int m_lastWidthClass = -1;
    int m_placing = 0;
    std::unique_ptr<LayoutFollow> m_follow;
    void checkScale();
    void placeFromBase();
    void layoutRequestReached(QWidget *source);
    void answerLayoutRequest(QWidget *source);
    void followedChildrenChanged(QObject *source, QChildEvent *event);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ScaledWidget::LayoutAnswers)

// A layout request, a resize or a move: where it reaches a page, that page is still being placed. For what waits
// for a page to settle; answering a layout request is `followLayoutRequests`' alone.
bool isPlacingEvent(QEvent::Type type);
