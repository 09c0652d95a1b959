#pragma once

#include "app/shared/widgets/modals/selector_modal.h"

#include <functional>

class AppPressedContainer;

// The difficulty picker over the Raduza Dired home. A choice closes the picker, then opens the solo game at
// that difficulty.
class DifficultySelectorModal : public SelectorModal {
    Q_OBJECT
public:
    // Opens the picker as a dialog route over `context`'s navigator; `open` receives the solo route to push.
    static DifficultySelectorModal *show(QWidget *context, std::function<void(const QString &)> open);

    AppPressedContainer *choice(int index) const { return m_choices.value(index); }

private:
    DifficultySelectorModal(bool sheet, std::function<void(const QString &)> open);

    QList<AppPressedContainer *> m_choices;
};
