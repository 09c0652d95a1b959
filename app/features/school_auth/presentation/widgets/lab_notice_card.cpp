/*
 * Builds the guard dialog body inside a ModalContainer: the message, a 24-unit gap, then the
 * button. The button and Escape both call the same callback, so every way of answering the card
 * behaves alike. setMessage lets a host rewrite the text, such as a running countdown, without
 * rebuilding the card.
 */
#include "app/features/school_auth/presentation/widgets/lab_notice_card.h"

#include "app/shared/widgets/buttons/app_button.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QKeyEvent>

LabNoticeCard::LabNoticeCard(const QString &message, const QString &buttonLabel, std::function<void()> onButton, QWidget *parent)
    : ModalContainer(nullptr, false, nullptr, parent), m_onButton(std::move(onButton))
{
    auto *content = new ScaledBox(QBoxLayout::TopToBottom);
    m_message = new AppText(message, AppTextVariant::bodyLarge);
    m_message->setObjectName(QStringLiteral("labNoticeMessage"));
    content->box()->addWidget(m_message);
    content->box()->addDesignSpacing(24);
    // The callback is read when pressed, not captured at construction, and an empty one does
    // nothing.
    m_button = new AppButton(buttonLabel, [this] {
        if (m_onButton)
            m_onButton();
    });
    m_button->setObjectName(QStringLiteral("labNoticeButton"));
    // The button is announced by its own label.
    m_button->setAccessibleName(buttonLabel);
    content->box()->addWidget(m_button);
    setContentWidget(content);
}

void LabNoticeCard::setMessage(const QString &message) { m_message->setText(message); }

QString LabNoticeCard::message() const { return m_message->text(); }

void LabNoticeCard::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape is accepted here so it doesn't travel on to the container or its parents; other
        // keys keep the container's handling.
        event->accept();
        if (m_onButton)
            m_onButton();
        return;
    }
    ModalContainer::keyPressEvent(event);
}

void LabNoticeCard::showEvent(QShowEvent *event)
{
    ModalContainer::showEvent(event);
    // The button has the initial focus.
    m_button->setFocus(Qt::OtherFocusReason);
}
