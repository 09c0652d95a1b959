/*
 * Stacks a caption above one hosted child and paints a white rounded card behind the child. The
 * height follows the width: the caption's height at that width, then an 8-pixel scaled gap, then
 * the child's height-for-width or its hinted height. The constructor passes the announced name to
 * the child, through the field-name setter when the child is an AppTextField.
 */
#include "app/shared/widgets/forms/app_labeled_field.h"

#include "app/core/theme/app_colors.h"
#include "app/shared/widgets/accessibility/kit_accessibility.h"
#include "app/shared/widgets/forms/app_text_field.h"
#include "app/shared/widgets/layout/hosted_child.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QEvent>
#include <QPainter>

namespace {
constexpr double gap = 8;
constexpr double cardRadius = 16;
} // namespace

AppLabeledField::AppLabeledField(const QString &label, QWidget *child, const QString &semanticLabel, QWidget *parent)
    : ScaledWidget(parent), m_labelText(label), m_semantic(semanticLabel),
      m_label(new AppText(label, AppTextVariant::bodyLarge, this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_label->setColor(AppColors::black54());
    m_label->setFontWeight(500);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    KitAccessibility::hide(m_label);
    HostedChild::replace(this, m_child, child);
    followLayoutRequests(m_child, LayoutAnswer::grow | LayoutAnswer::place);
    // A text field puts the name on its editor rather than its panel; any other child takes it as
    // its own accessible name.
    if (auto *field = qobject_cast<AppTextField *>(child))
        field->setAccessibleFieldName(announcedName());
    else if (child)
        child->setAccessibleName(announcedName());
}

int AppLabeledField::childHeight(int width) const
{
    if (!m_child)
        return 0;
    // A child without height-for-width keeps its hinted height at any width.
    return m_child->hasHeightForWidth() ? m_child->heightForWidth(width) : m_child->sizeHint().height();
}

int AppLabeledField::heightForWidth(int width) const
{
    return m_label->heightForWidth(width) + px(gap) + childHeight(width);
}

QSize AppLabeledField::sizeHint() const
{
    // Wide enough for the wider of caption and child; for example, a 200-pixel child under a
    // 90-pixel caption gives 200.
    const int w = m_child ? qMax(m_child->sizeHint().width(), m_label->sizeHint().width()) : m_label->sizeHint().width();
    return QSize(w, heightForWidth(w));
}

QSize AppLabeledField::minimumSizeHint() const { return QSize(px(120), sizeHint().height()); }

void AppLabeledField::scaleChanged()
{
    m_label->setFontSize(pick(16, 14));
    ScaledWidget::scaleChanged();
}

void AppLabeledField::placeChildren()
{
    // The caption is measured at the full width, so a long caption wraps and pushes the child
    // down.
    const int lh = m_label->heightForWidth(width());
    m_label->setGeometry(0, 0, width(), lh);
    if (m_child)
        m_child->setGeometry(0, lh + px(gap), width(), childHeight(width()));
}

void AppLabeledField::paintEvent(QPaintEvent *)
{
    if (!m_child)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::white());
    // The card lies behind the field's box only; a validation message stands under it, on the page.
    QRectF card = m_child->geometry();
    if (auto *field = qobject_cast<AppTextField *>(m_child))
        card.setHeight(field->editor()->geometry().bottom() + pxf(16));
    p.drawRoundedRect(card, pxf(cardRadius), pxf(cardRadius));
}
