/*
 * Builds a two-tab bar from LoginTab pressables laid over a grey rounded strip the bar paints
 * itself. Each tab's tap only forwards its index to onTap, so the white block moves only when
 * setCurrent is called. placeChildren splits the width between the two tabs, and sizeHint asks for
 * 400 by 52 design units.
 */
#include "app/features/auth/presentation/widgets/login_tab_bar.h"

#include "app/core/theme/app_fonts.h"
#include "app/shared/widgets/buttons/pressable_widget.h"
#include "app/shared/widgets/onboarding/onboarding_theme.h"
#include "app/shared/widgets/typography/app_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// One tab: an outline icon and its label, drawn by the bar's state.
class LoginTab final : public PressableWidget {
public:
    LoginTab(QString label, QString icon, QWidget *parent) : PressableWidget(parent), m_label(std::move(label)), m_icon(std::move(icon))
    {
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(m_label);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const OnboardingTheme &t = OnboardingTheme::standard();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The block is inset by 4 on every side with radius 10, so the grey strip shows around it.
        shape.addRoundedRect(QRectF(rect()).adjusted(pxf(4), pxf(4), -pxf(4), -pxf(4)), pxf(10), pxf(10));
        if (isSelected())
            p.fillPath(shape, t.white);
        const QColor ink = isSelected() ? t.black87 : t.grey600;
        // Selected tabs use weight 600 in the dark ink; the others use 500 in grey.
        const QFont font = AppFonts::font(QStringLiteral("lexend"), pxf(15), isSelected() ? 600 : 500);
        const double iconSize = pxf(20), gap = pxf(8);
        const double textW = QFontMetricsF(font).horizontalAdvance(m_label);
        // Icon, 8-unit gap and label are centred as one group: in a 200-wide tab with a 60-wide
        // label and px as identity, x = (200 - 20 - 8 - 60) / 2 = 56.
        const double x = (width() - iconSize - gap - textW) / 2;
        AppIcon::paint(p, QRectF(x, (height() - iconSize) / 2, iconSize, iconSize), m_icon, iconSize, ink, IconStyle::outlined);
        p.setFont(font);
        p.setPen(ink);
        // The text rect is 2 pixels wider than the measured advance of the label.
        p.drawText(QRectF(x + iconSize + gap, 0, textW + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, m_label);
        // The same rounded block shape is passed as the focus ring's outline.
        paintFocusRing(p, shape);
    }

private:
    QString m_label;
    QString m_icon;
};

} // namespace

LoginTabBar::LoginTabBar(std::function<void(int)> onTap, QWidget *parent) : ScaledWidget(parent)
{
    m_tabs << new LoginTab(QStringLiteral("Personal"), QStringLiteral("person"), this)
           << new LoginTab(QStringLiteral("School"), QStringLiteral("school"), this);
    // i is captured by value so each tab reports its own index; onTap is called without a check,
    // so it must not be empty.
    for (int i = 0; i < m_tabs.size(); ++i)
        m_tabs[i]->setOnTap([onTap, i]() { onTap(i); });
    setCurrent(0);
}

// QList::value gives null for any index other than 0 or 1.
PressableWidget *LoginTabBar::tab(int index) const { return m_tabs.value(index); }

void LoginTabBar::setCurrent(int index)
{
    // The index is not range-checked: an out-of-range value deselects both tabs while current()
    // still returns it.
    m_current = index;
    for (int i = 0; i < m_tabs.size(); ++i)
        m_tabs[i]->setSelected(i == index);
    update();
}

QSize LoginTabBar::sizeHint() const { return QSize(px(400), px(52)); }

void LoginTabBar::placeChildren()
{
    const int w = width() / 2;
    m_tabs[0]->setGeometry(0, 0, w, height());
    // The second tab takes the remainder, so a width of 401 splits into 200 and 201.
    m_tabs[1]->setGeometry(w, 0, width() - w, height());
}

void LoginTabBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath strip;
    strip.addRoundedRect(QRectF(rect()), pxf(14), pxf(14));
    p.fillPath(strip, OnboardingTheme::standard().grey300);
}
