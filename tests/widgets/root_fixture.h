#pragma once

#include "app/shared/widgets/style/app_style.h"
#include "app/shared/widgets/buttons/app_button.h"
#include "app/shared/widgets/layout/desktop_scale.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "app/shared/widgets/modals/snack_bar_messenger.h"
#include "app/shared/widgets/modals/snack_bar_width.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "tests/widgets/widget_test_helpers.h"

// The root view's stack as the kit expects it: scale, snack-bar width, messenger, navigator, one page
// with a button that counts its taps.
struct RootFixture {
    QWidget window;
    DesktopScale *scale;
    SnackBarMessenger *messenger;
    Navigator *navigator;
    ScaledBox *page;
    AppButton *pageButton;
    int pageTaps = 0;

    explicit RootFixture(QSize size = QSize(1366, 768))
    {
        AppStyle::install(&window, AppTheme::lightTheme());
        scale = new DesktopScale(&window);
        navigator = new Navigator;
        messenger = new SnackBarMessenger(navigator);
        scale->setChild(new SnackBarWidth(messenger));
        page = new ScaledBox;
        page->box()->setDesignMargins(40);
        pageButton = new AppButton(QStringLiteral("Behind"), [this] { ++pageTaps; });
        page->box()->addWidget(pageButton);
        page->box()->addStretch();
        navigator->push(page);
        window.resize(size);
        scale->setGeometry(window.rect());
        activateForTest(&window);
    }
    ~RootFixture() { ContextExtensions::removeModal(); }
    QPoint pageButtonCentre() const { return pageButton->mapTo(&window, pageButton->rect().center()); }
};
