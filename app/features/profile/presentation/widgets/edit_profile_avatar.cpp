/*
 * Shows the picture for an avatar key in a fixed square with an edit badge pinned to its
 * lower-right corner; the badge's tap runs the callback given at construction. setAvatarKey
 * resolves the key to an image path and loads the picture only when the path changes, and
 * paintEvent fits that picture into the square.
 */
#include "app/features/profile/presentation/widgets/edit_profile_avatar.h"

#include "app/core/config/asset_images.h"
#include "app/core/constants/app_images.h"
#include "app/features/profile/presentation/widgets/profile_icon_button.h"
#include "app/features/profile/presentation/widgets/profile_palette.h"
#include "app/shared/widgets/layout/responsive_layout.h"

#include <QPainter>

EditProfileAvatar::EditProfileAvatar(std::function<void()> onEdit, QWidget *parent)
    : ScaledWidget(parent), m_badge(newProfileIconButton(QStringLiteral("edit"), QStringLiteral("Change avatar"), 40,
                                                         ProfilePalette::editBadge(), ProfilePalette::card(), std::move(onEdit), this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAvatarKey(std::nullopt);
}

double EditProfileAvatar::side() const { return ResponsiveLayout::isTablet(this) ? 180 : 120; }

void EditProfileAvatar::setAvatarKey(const std::optional<QString> &key)
{
    const QString path = AppImages::getAvatar(key);
    if (path == m_path)
        return;
    m_path = path;
    m_picture = AssetImages::pixmap(path);
    update();
}

QSize EditProfileAvatar::sizeHint() const { return QSize(px(side()), px(side())); }

void EditProfileAvatar::scaleChanged()
{
    ScaledWidget::scaleChanged();
    // The size hint is derived from the scale, so the layout must be told to read it again.
    updateGeometry();
}

void EditProfileAvatar::placeChildren()
{
    const QSize s = m_badge->sizeHint();
    m_badge->setGeometry(width() - s.width(), height() - s.height(), s.width(), s.height());
}

void EditProfileAvatar::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Keeps the aspect ratio and centres the result: in a 120-pixel square a 200 by 100 picture
    // becomes 120 by 60, drawn 30 pixels from the top.
    const QSize fitted = m_picture.size().scaled(size(), Qt::KeepAspectRatio);
    p.drawPixmap(QRect((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(), fitted.height()), m_picture);
}
