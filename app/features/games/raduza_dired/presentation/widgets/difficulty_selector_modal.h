#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPointer>

#include <functional>

class AppPressedContainer;
class OverlayModal;
class PressableWidget;
class Route;

// The difficulty picker over the Raduza Dired home: a card at most 500 wide on tablets, a sheet at the
// bottom otherwise. A choice closes the picker, then opens the solo game at that difficulty.
class DifficultySelectorModal : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 400;

    // Opens the picker as a dialog route over `context`'s navigator; `open` receives the solo route to push.
    static DifficultySelectorModal *show(QWidget *context, std::function<void(const QString &)> open);

    AppPressedContainer *choice(int index) const { return m_choices.value(index); }
    PressableWidget *closeButton() const { return m_close; }
    bool isSheet() const { return m_sheet; }
    OverlayModal *modal() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    DifficultySelectorModal(bool sheet, QWidget *parent = nullptr);
    void closePicker();

    QList<AppPressedContainer *> m_choices;
    PressableWidget *m_close = nullptr;
    bool m_sheet;
    QPointer<Route> m_route;
    QPointer<QWidget> m_modal;
};
