#pragma once

#include "app/shared/widgets/buttons/app_button.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "tests/support/screen_harness.h"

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
        navigator = new Navigator;
        QWidget *content = snackBarRoot(navigator, &messenger);
        page = new ScaledBox;
        page->box()->setDesignMargins(40);
        pageButton = new AppButton(QStringLiteral("Behind"), [this] { ++pageTaps; });
        page->box()->addWidget(pageButton);
        page->box()->addStretch();
        navigator->push(page);
        scale = buildRootStack(window, content, size);
        activateForTest(&window);
    }
    ~RootFixture() { ContextExtensions::removeModal(); }
    QPoint pageButtonCentre() const { return centreIn(&window, pageButton); }
};
