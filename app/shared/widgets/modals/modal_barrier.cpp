#include "app/shared/widgets/modals/modal_barrier.h"

#include "app/shared/widgets/accessibility/kit_accessibility.h"
#include "app/shared/widgets/accessibility/modal_cover.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {
// The first text under `w`, depth first in child order: what a reader meets first.
AppText *modalBarrierTitle(QWidget *w)
{
    for (QObject *child : w->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget)
            continue;
        if (auto *text = qobject_cast<AppText *>(widget))
            return text;
        if (AppText *inner = modalBarrierTitle(widget))
            return inner;
    }
    return nullptr;
}

// The letters and digits of `text`, lower case: what a reader says of it, punctuation aside.
QString modalBarrierSpoken(const QString &text)
{
    QString spoken;
    for (const QChar c : text)
        spoken += c.isLetterOrNumber() ? c.toLower() : QChar(u' ');
    return spoken.simplified();
}

// Whether `title` says `name` (or more).
bool modalBarrierReads(const QString &title, const QString &name)
{
    const QString said = modalBarrierSpoken(title), named = modalBarrierSpoken(name);
    return !named.isEmpty() && (said == named || said.startsWith(named + QLatin1Char(' ')));
}
} // namespace

ModalBarrier::ModalBarrier(QWidget *content, QWidget *parent) : ScaledWidget(parent), m_content(content)
{
    // Read as a dialog named by its content, else by its first text in reading order (the card's title). The name is
    // the dialog's alone: the content gives it up, and a title that reads it is not read a second time.
    KitAccessibility::setRole(this, QAccessible::Dialog);
    ModalCover::markBarrier(this);
    if (m_content) {
        AppText *title = modalBarrierTitle(m_content);
        const QString given = m_content->accessibleName();
        const QString name = !given.isEmpty() ? given : title ? title->text() : QString();
        setAccessibleName(name);
        m_content->setAccessibleName(QString());
        if (title && modalBarrierReads(title->text(), name))
            KitAccessibility::hide(title);
        m_content->setParent(this);
        followLayoutRequests(m_content);
    }
}

QRect ModalBarrier::contentRectAtRest(bool atBottom) const
{
    if (!m_content)
        return {};
    const QSize hint = m_content->sizeHint();
    const int w = qMin(width(), qMax(hint.width(), m_content->minimumSizeHint().width()));
    const int h = qMin(height(), m_content->hasHeightForWidth() ? m_content->heightForWidth(w) : hint.height());
    return QRect((width() - w) / 2, atBottom ? height() - h : (height() - h) / 2, w, h);
}

void ModalBarrier::mousePressEvent(QMouseEvent *event)
{
    event->accept(); // nothing beneath the barrier can be used
    m_barrierPressed = event->button() == Qt::LeftButton && isBarrierPress(event->position());
}

void ModalBarrier::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool tap = m_barrierPressed && rect().contains(event->position().toPoint());
    m_barrierPressed = false;
    if (tap)
        barrierTapped();
}

void ModalBarrier::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        barrierTapped(); // Escape acts as a tap on the barrier
        return;
    }
    if (m_keepsKeys)
        event->accept();
    else
        ScaledWidget::keyPressEvent(event);
}
