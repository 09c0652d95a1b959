// Renders every control of the kit in its states at scale 1 and 0.85 into PNG files under the build folder,
// so the look can be reviewed by eye.
#include "app/shared/widgets/buttons/app_linear_progress_bar.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/buttons/hover_nudge.h"
#include "app/shared/widgets/buttons/options_block.h"
#include "app/shared/widgets/buttons/prompt_link_row.h"
#include "app/shared/widgets/modals/app_loading_card.h"
#include "app/shared/widgets/modals/confirm_dialog.h"
#include "app/shared/widgets/modals/exit_dialog.h"
#include "app/shared/widgets/typography/animated_score_text.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"
#include "tests/support/build_paths.h"
#include "tests/widgets/root_fixture.h"

#include <QDir>
#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace {
// Builds the folder path under the build tree and creates it with any missing parents before
// returning it, so every save has an existing folder.
QString kitSheetDir()
{
    const QString dir = buildPath(QStringLiteral("kit_sheet"));
    QDir().mkpath(dir);
    return dir;
}

// Builds the controls page; taps points at the test's counter, and only the tap callbacks of the
// tappable blocks increment it.
ScaledBox *controlsPage(int *taps)
{
    auto *page = new ScaledBox;
    page->box()->setDesignMargins(24);
    page->box()->setDesignSpacing(10);
    // Steps by two, so variants 0, 2, 4 and so on below appTextVariantCount are pictured, each
    // line prefixed with its variant's name.
    for (int i = 0; i < appTextVariantCount; i += 2) {
        const auto v = static_cast<AppTextVariant>(i);
        page->box()->addWidget(new AppText(appTextVariantName(v) + QStringLiteral(" The quick brown fox"), v));
    }
    auto *ellipsis = new AppText(QStringLiteral("maxLines 1: a long line that does not fit into the narrow box at all"),
                                 AppTextVariant::bodyMedium);
    // One line at a fixed width of 260 is narrower than the text, so the picture shows how the
    // overflow is cut.
    ellipsis->setMaxLines(1);
    ellipsis->setFixedWidth(260);
    page->box()->addWidget(ellipsis);
    auto *row = new ScaledBox(QBoxLayout::LeftToRight);
    row->box()->setDesignSpacing(16);
    for (const char *icon : {"close", "chevron_right", "home", "settings", "volume_up"})
        row->box()->addWidget(new AppIcon(QString::fromLatin1(icon), 28));
    auto *score = new AnimatedScoreText(1234, 24);
    auto *scoreBack = new AppPressedContainer(score, QColor::fromRgba(0xFF1A5FAB));
    scoreBack->setPadding(QMarginsF(10, 4, 10, 4));
    row->box()->addWidget(scoreBack);
    row->box()->addStretch();
    page->box()->addWidget(row);

    auto *buttons = new ScaledBox(QBoxLayout::LeftToRight);
    buttons->box()->setDesignSpacing(16);
    // The lambda captures taps by reference but the tap callback copies the pointer, because the
    // callback can run after controlsPage has returned and its parameter is gone.
    auto block = [&](const QString &label, bool tap, bool hover) {
        auto *b = new AppPressedContainer(new AppText(label, AppTextVariant::titleMedium), QColor::fromRgba(0xFFFFE0B2));
        b->setDepth(5);
        b->setPadding(QMarginsF(16, 12, 16, 12));
        b->setEnableHover(hover);
        if (tap)
            b->setOnTap([taps] { ++*taps; });
        return b;
    };
    auto *normal = block(QStringLiteral("Normal"), true, false);
    // Built the same as Normal; the object name lets the test give it focus once it is in the
    // window.
    auto *focused = block(QStringLiteral("Focused"), true, false);
    focused->setObjectName(QStringLiteral("focusedBlock"));
    // No tap handler is set, so this block is pictured without one.
    auto *inert = block(QStringLiteral("Inert"), false, false);
    auto *hover = block(QStringLiteral("Hover"), true, true);
    buttons->box()->addWidget(normal);
    buttons->box()->addWidget(focused);
    buttons->box()->addWidget(inert);
    buttons->box()->addWidget(hover);
    buttons->box()->addStretch();
    page->box()->addWidget(buttons);
    page->box()->addWidget(new AppButton(QStringLiteral("Filled"), [] {}));
    page->box()->addWidget(new AppButton(QStringLiteral("Disabled"), nullptr));
    page->box()->addWidget(new PromptLinkRow(QStringLiteral("Don't have an account?"), QStringLiteral("Sign Up"), [] {}));
    page->box()->addWidget(new PromptLinkRow(QStringLiteral("Don't have an account?"), QStringLiteral("Sign Up"), nullptr));
    // The last value is above 1, to picture how an out-of-range value is drawn next to 0 and 0.5.
    for (double v : {0.0, 0.5, 1.4})
        page->box()->addWidget(new AppLinearProgressBar(v, QColor::fromRgba(0xFF4CAF50), 16));
    QList<OptionBlockItem> items;
    items << OptionBlockItem{QStringLiteral("Sound effects"), QStringLiteral("volume_up"), [] {}, {}, {}, {}};
    // Same fields as the row above, with both colour slots set instead of left empty.
    items << OptionBlockItem{QStringLiteral("Delete account"), QStringLiteral("delete"), [] {}, QColor(Qt::red), QColor(Qt::red), {}};
    auto *options = new OptionsBlock(QStringLiteral("Settings"), items);
    options->setObjectName(QStringLiteral("options"));
    page->box()->addWidget(options);
    page->box()->addStretch();
    return page;
}
} // namespace

// The 0.85 size is the first size times 0.85: 1366 × 0.85 = 1161.1 and 1100 × 0.85 = 935.
TEST(KitSheet, RendersControlsAtBothScales)
{
    for (const auto &[size, name] : {std::pair{QSize(1366, 1100), QStringLiteral("scale_1.00")},
                                     std::pair{QSize(1161, 935), QStringLiteral("scale_0.85")}}) {
        RootFixture root(size);
        int taps = 0;
        root.navigator->push(controlsPage(&taps));
        if (auto *focused = root.window.findChild<AppPressedContainer *>(QStringLiteral("focusedBlock")))
            focused->setFocus(Qt::TabFocusReason);
        // The first option row under the mouse: slid right, with its glow.
        if (auto *options = root.window.findChild<OptionsBlock *>(QStringLiteral("options"))) {
            HoverNudge *first = options->rows().first();
            // The enter event is sent straight to the first row, so it reacts as if hovered
            // without moving the real pointer; its animation is then moved to the end.
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QCoreApplication::sendEvent(first, &enter);
            first->animation()->setCurrentTime(first->animation()->duration());
        }
        const QImage controls = root.window.grab().toImage();
        EXPECT_TRUE(controls.save(kitSheetDir() + QStringLiteral("/controls_%1.png").arg(name)));

        // The confirm dialog over the page, and the exit question in the modal slot.
        [](QWidget *ctx) -> QCoro::Task<void> {
            co_await showConfirmDialog(ctx, QStringLiteral("Sign out"), QStringLiteral("Stay"),
                                       QStringLiteral("Your progress is saved."), QStringLiteral("Sign out?"));
        }(root.page);
        EXPECT_TRUE(root.window.grab().toImage().save(kitSheetDir() + QStringLiteral("/confirm_%1.png").arg(name)));
        // The navigator is popped before the exit dialog is shown, so the confirm dialog is not in
        // the exit picture.
        root.navigator->pop();
        ExitDialog::show(root.page);
        // The modal's animation is set to a fixed 300 ms so each run pictures the same frame.
        ContextExtensions::currentModal()->animation()->setCurrentTime(300);
        EXPECT_TRUE(root.window.grab().toImage().save(kitSheetDir() + QStringLiteral("/exit_%1.png").arg(name)));
        ContextExtensions::showModal(root.page, new AppLoadingCard(QStringLiteral("Saving your progress...")), ModalAlignment::center, false);
        ContextExtensions::currentModal()->animation()->setCurrentTime(300);
        // The snackbar is shown over the loading card and its animation set to 400 ms, so both
        // appear in the same picture.
        ContextExtensions::showErrorSnackBar(root.page, QStringLiteral("Something went wrong"));
        root.messenger->currentAnimation()->setCurrentTime(400);
        EXPECT_TRUE(root.window.grab().toImage().save(kitSheetDir() + QStringLiteral("/loading_%1.png").arg(name)));
    }
}
