#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QColor>
#include <QPointer>

#include <functional>

class AppPressedContainer;
class DesignBox;
class OverlayModal;
class Route;

// How a picker's frame looks; each picker names its own colours.
struct SelectorModalLook {
    QColor face;
    // A grey drag handle at the top of the face (the face then keeps more room above the title).
    bool dragHandle = false;
    // Centred title between a balancing space and the close button, centred hint; else both lead, the title
    // on one line.
    bool centred = false;
    int titleWeight = 800;
    QColor closeFace;
    QColor closeIcon;
    double closeDepth = 2;
    QColor hintColor;
};

// A picker over the page as a transparent dialog route holding the application modal: a sheet at the bottom
// (only its top corners curved) on phones, a card at most 500 wide on tablets. The frame holds the title row
// with its close button and a hint; each picker adds its own choices to `column()`.
class SelectorModal : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 400;

    Route *route() const { return m_route.data(); }
    OverlayModal *modal() const;
    AppPressedContainer *closeButton() const { return m_close; }
    bool isSheet() const { return m_sheet; }
    // Closes the picker by its route (the choice's action may run after it).
    void closeSelector();

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    SelectorModal(bool sheet, const SelectorModalLook &look, const QString &title, const QString &hint);

    // Where the picker's own content goes, below the hint.
    DesignBox *column() const { return m_column; }

    // Pushes the dialog route over `context`'s navigator and shows the picker `make(sheet)` builds in it;
    // null when there is no navigator. The overlay lives exactly as long as the route.
    template <typename Make>
    static auto present(QWidget *context, Make make)
    {
        decltype(make(true)) picker = nullptr;
        presentWith(context, [&](bool sheet) -> SelectorModal * { return picker = make(sheet); });
        return picker;
    }

private:
    static void presentWith(QWidget *context, const std::function<SelectorModal *(bool sheet)> &make);

    bool m_sheet;
    DesignBox *m_column = nullptr;
    AppPressedContainer *m_close = nullptr;
    QPointer<Route> m_route;
    QPointer<QWidget> m_modal;
};
