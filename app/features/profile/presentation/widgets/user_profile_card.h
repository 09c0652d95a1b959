#pragma once

#include "app/core/session/auth_user.h"
#include "app/shared/widgets/layout/scaled_widget.h"
#include "app/shared/widgets/painting/card_picture.h"

#include <QDateTime>
#include <QPixmap>
#include <QPointer>

#include <functional>
#include <optional>

class AppText;
class RoundIconButton;
class DesignBox;
class InstitutionBadge;
class QLabel;

// The learner's card, raised as the theme's cards are: edit (or, for a pupil, change-avatar) button, avatar,
// name, e-mail line, school badge and the hot-streak strip.
class UserProfileCard : public ScaledWidget {
    Q_OBJECT
public:
    struct Data {
        std::optional<AuthUser> user;
        bool isStudent = false;
        int streak = 0;
        QDateTime now;
        bool operator==(const Data &) const = default;
    };
    UserProfileCard(std::function<void()> onEdit, std::function<void()> onChangeAvatar, QWidget *parent = nullptr);
    void setData(const Data &data);

    RoundIconButton *cornerButton() const { return m_button; }
    QString nameText() const;
    // Empty while hidden (a pupil).
    QString emailText() const;
    QString streakText() const;
    InstitutionBadge *badge() const;
    QString avatarPath() const { return m_avatarPath; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void placeChildren() override;
    void scaleChanged() override;

private:
    std::function<void()> m_onEdit, m_onChangeAvatar;
    Data m_data;
    bool m_hasData = false;
    QWidget *m_column;
    DesignBox *m_box;
    QWidget *m_avatarSpace;
    AppText *m_name;
    AppText *m_email;
    QPointer<InstitutionBadge> m_badge;
    QWidget *m_strip;
    AppText *m_streak;
    QLabel *m_fire;
    RoundIconButton *m_button = nullptr;
    QString m_avatarPath;
    QPixmap m_avatar;
    CardPicture m_cardPicture;
    QSizeF avatarBox() const; // design units
    int contentInset() const; // pixels from each edge to the content: the card's margin and its padding
    void rebuildButton();
};
