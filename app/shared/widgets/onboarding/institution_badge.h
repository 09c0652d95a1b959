#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <optional>

class AppIcon;
class AppText;

// A learner's school as a light-blue pill: a school icon, the name (up to 4 lines, 2 when compact) and,
// when given, " • " and the role with a capital first letter. Its tooltip is the name as plain text.
class InstitutionBadge : public ScaledWidget {
    Q_OBJECT
public:
    InstitutionBadge(const QString &name, std::optional<QString> role, bool compact, QWidget *parent = nullptr);

    // The text after the name: " • Teacher" for "teacher"; empty for an absent or empty role.
    static QString roleSuffix(const std::optional<QString> &role);
    // The tooltip document for a name: the name escaped, so no part of it is read as markup.
    static QString tooltipFor(const QString &name);
    AppText *textView() const { return m_text; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_compact;
    AppIcon *m_icon;
    AppText *m_text;
    QMarginsF padding() const; // design units
    void placeChildren() override;
};
