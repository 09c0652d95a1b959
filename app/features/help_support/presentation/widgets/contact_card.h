#pragma once

#include "app/shared/widgets/buttons/app_pressed_container.h"

#include <QColor>

class AppText;

// One way to reach support: the icon (a picture or a glyph) in a tinted circle, the title and a one-line
// subtitle cut with an ellipsis. Its accessible name is its title.
class ContactCard : public AppPressedContainer {
    Q_OBJECT
public:
    struct Info {
        QString title;
        QString subtitle;
        QString picture; // asset path; empty for a glyph
        QString glyph;
        QColor iconColor;
        QColor tint;
    };
    ContactCard(const Info &info, std::function<void()> onTap, QWidget *parent = nullptr);
    QString title() const { return m_info.title; }
    AppText *subtitleView() const { return m_subtitle; }

private:
    Info m_info;
    AppText *m_subtitle;
};
