/*
 * Margins and spacing are zero, so the child covers all of `host`; the layout is parented to
 * `host`.
 */
#include "app/features/school_auth/presentation/widgets/child_filling_layout.h"

#include <QVBoxLayout>

void fillWithChild(QWidget *host, QWidget *child)
{
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
}
