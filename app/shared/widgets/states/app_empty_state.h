#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"
#include "app/shared/widgets/states/state_view_themes.h"

#include <functional>

class AppPressedContainer;
class AppText;
class AssetImage;

// A friendly empty or offline state: a picture, a grey message and, with a retry action, a "Try again" button.
class AppEmptyState : public ScaledWidget {
    Q_OBJECT
public:
    AppEmptyState(const QString &message, const QString &image, std::function<void()> onRetry = {},
                  QWidget *parent = nullptr, AppEmptyStateTheme look = AppEmptyStateTheme());

    AppText *messageView() const { return m_message; }
    AssetImage *imageView() const { return m_image; }
    AppPressedContainer *retryButton() const { return m_button; }

protected:
    void scaleChanged() override;

private:
    AppEmptyStateTheme m_look;
    AssetImage *m_image;
    AppText *m_message;
    AppPressedContainer *m_button = nullptr;
    void placeChildren() override;
};
