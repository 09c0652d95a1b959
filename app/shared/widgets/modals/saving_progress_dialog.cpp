/*
 * A focusable widget filled by a loading card showing the fixed saving text; its size hint is the
 * card's, and it swallows every key press.
 */
#include "app/shared/widgets/modals/saving_progress_dialog.h"

#include "app/shared/widgets/modals/app_loading_card.h"

#include <QKeyEvent>

SavingProgressDialog::SavingProgressDialog(QWidget *parent) : ScaledWidget(parent), m_card(new AppLoadingCard(text, this))
{
    setObjectName(QStringLiteral("SavingProgressDialog"));
    setFocusPolicy(Qt::StrongFocus);
}

QSize SavingProgressDialog::sizeHint() const { return m_card->sizeHint(); }

void SavingProgressDialog::placeChildren()
{
    m_card->setGeometry(rect());
}

void SavingProgressDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape does not dismiss the saving dialog.
    event->accept();
}
