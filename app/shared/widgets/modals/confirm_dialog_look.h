#pragma once

#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_theme.h"

#include <QColor>
#include <QMarginsF>
#include <QString>

#include <optional>

// One of the question's two buttons.
struct ConfirmButtonLook {
    QString label;
    QColor text;
    QColor face;
    std::optional<QColor> edge; // without one, a darker shade of the face
};

// A round tinted badge with a symbol, above the title.
struct ConfirmBadgeLook {
    QString icon;
    QColor accent;
    double size = 64;
    double tintOpacity = 0.10;
    double iconSize = 32;
};

// What the confirm button stands for: a step that takes something away (red), or an offer (the primary blue).
enum class ConfirmTone { danger, primary };

// Everything a yes-or-no card shows and how: an optional badge, the title, the message and two buttons side
// by side (cancel left, confirm right). Sizes are design units; the defaults are the kit's standard question.
struct ConfirmDialogLook {
    QString objectName; // the card's
    // Each button's object name is this followed by its label; empty leaves the buttons unnamed.
    QString buttonNamePrefix;
    std::optional<ConfirmBadgeLook> badge;
    QString title;
    AppTextVariant titleVariant = AppTextVariant::headlineMedium;
    int titleWeight = 900;
    QString message;
    AppTextVariant messageVariant = AppTextVariant::titleMedium;
    QColor messageColor = AppColors::black54();
    // A line under the message saying whom the question is about (in the message's size, darker and bold); none
    // when empty.
    QString detail;
    // The space between every two parts, and the fixed spaces at the top, below the title and above the buttons.
    double spacing = 0;
    double spaceAtTop = 8;
    double spaceBelowTitle = 16;
    double spaceAboveButtons = 36;
    double buttonSpacing = 20;
    AppTextVariant buttonTextVariant = AppTextVariant::titleMedium;
    double buttonRadius = 16;
    double buttonDepth = 3;
    QMarginsF buttonPadding{8, 12, 8, 12};
    ConfirmButtonLook cancel;
    ConfirmButtonLook confirm;

    // The kit's question: a grey cancel button left of a red confirm button, taller and rounder on a tablet.
    static ConfirmDialogLook standard(QString title, QString message, QString cancelLabel, QString confirmLabel, bool tablet);
    // A question under a badge: a smaller title and message, all parts 12 apart; the caller gives the buttons.
    static ConfirmDialogLook badged(ConfirmBadgeLook badge, QString title, QString message);
};
