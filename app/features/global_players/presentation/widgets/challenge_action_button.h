#pragma once

#include <QColor>
#include <QString>

#include <functional>

class AppPressedContainer;

// The chunky full-width action of the challenge views ("Challenge Now", "Back to Waiting Room", "Cancel
// Challenge"): a white bold label on `face`, named by that label.
AppPressedContainer *challengeActionButton(const QString &label, QColor face, std::function<void()> onTap);
