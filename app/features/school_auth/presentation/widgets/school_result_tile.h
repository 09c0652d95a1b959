#pragma once

#include "app/core/session/institution_info.h"
#include "app/shared/widgets/buttons/pressable_widget.h"

#include <QImage>

class AppText;
class SchoolLogoLoader;

// One school of the search list: its initials (or its logo) in a circle, the name on up to two lines and
// the region, or the code when the list holds another school of the same name.
class SchoolResultTile : public PressableWidget {
    Q_OBJECT
public:
    SchoolResultTile(const InstitutionInfo &school, bool showCode, bool highlighted, std::function<void()> onTap,
                     SchoolLogoLoader *logos, QWidget *parent = nullptr);

    // The upper-cased first letters of the first two words of `name`.
    static QString initialsOf(const QString &name);
    // The region when there is one, else the code when codes are shown, else none.
    static std::optional<QString> subtitleFor(const InstitutionInfo &school, bool showCode);

    const InstitutionInfo &school() const { return m_school; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }
    std::optional<QString> subtitle() const { return subtitleFor(m_school, m_showCode); }
    bool hasLogo() const { return !m_logo.isNull(); }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    InstitutionInfo m_school;
    bool m_showCode;
    bool m_highlighted;
    AppText *m_title;
    AppText *m_subtitle = nullptr;
    QImage m_logo;
    void placeChildren() override;
    QRectF avatarRect() const;
};
