/*
 * Builds a frameless scroll area that paints no background of its own, so only the scrolled
 * content shows over the page.
 */
#include "app/features/games/maths_challenge/presentation/widgets/clear_scroll_area.h"

#include "app/shared/widgets/layout/page_scroll.h"

#include <QPalette>
#include <QScrollArea>

QScrollArea *makeClearScrollArea(QWidget *content, bool resizeContent, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    setUpPageScroll(area);
    area->setWidgetResizable(resizeContent);
    // Base and Window both go transparent, and the viewport gets the same palette without
    // auto-fill, so neither the area nor its viewport fills behind the content.
    QPalette clear = area->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    clear.setColor(QPalette::Window, Qt::transparent);
    area->setPalette(clear);
    area->viewport()->setPalette(clear);
    area->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    area->setWidget(content);
    return area;
}
