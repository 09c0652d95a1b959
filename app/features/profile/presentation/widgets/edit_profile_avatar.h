#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPixmap>

#include <functional>
#include <optional>

class RoundIconButton;

// An avatar key's picture in a square (180 units on a tablet, 120 otherwise) with a round blue edit badge
// at its lower right.
class EditProfileAvatar : public ScaledWidget {
    Q_OBJECT
public:
    EditProfileAvatar(std::function<void()> onEdit, QWidget *parent = nullptr);
    void setAvatarKey(const std::optional<QString> &key);
    QString avatarPath() const { return m_path; }
    RoundIconButton *badge() const { return m_badge; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void placeChildren() override;
    void scaleChanged() override;

private:
    QString m_path;
    QPixmap m_picture;
    RoundIconButton *m_badge;
    double side() const;
};
