#pragma once

#include "app/core/utils/subscription.h"
#include "app/features/games/zuno/domain/models/zuno_state.h"
#include "app/shared/widgets/layout/scaled_box.h"

#include <functional>
#include <memory>

class AppHeaderButton;
class AppText;
class ZunoProgressController;

// The puzzle's top bar: back and the level number, the learner's star count out of every star there is,
// and the hint button. The star count follows the progress controller.
class ZunoTopBar : public ScaledBox {
    Q_OBJECT
public:
    ZunoTopBar(ZunoState state, std::function<void()> onBack, std::shared_ptr<ZunoProgressController> progress,
               QWidget *parent = nullptr);

    void setState(const ZunoState &state);

    AppHeaderButton *backButton() const { return m_back; }
    AppHeaderButton *hintButton() const { return m_hint; }
    AppText *levelText() const { return m_level; }
    AppText *starsText() const { return m_stars; }

private:
    ZunoState m_state;
    std::shared_ptr<ZunoProgressController> m_progress;
    AppHeaderButton *m_back;
    AppHeaderButton *m_hint;
    AppText *m_level;
    AppText *m_stars;
    QMetaObject::Connection m_progressConnection;
    void refreshStars();
};
