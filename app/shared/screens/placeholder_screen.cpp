#include "app/shared/screens/placeholder_screen.h"

#include "app/shared/screens/centred_column.h"
#include "app/shared/widgets/typography/app_text.h"

PlaceholderScreen::PlaceholderScreen(const QString &path, const QString &arguments, QWidget *parent)
    : AppScaffold(nullptr, QMarginsF(16, 0, 16, 0), parent), m_path(path), m_arguments(arguments)
{
    setObjectName(QStringLiteral("PlaceholderScreen"));
    auto *column = new CentredColumn(600);
    auto *title = new AppText(path, AppTextVariant::headlineSmall);
    title->setTextAlign(Qt::AlignHCenter);
    column->addItem(title);
    if (!arguments.isEmpty()) {
        auto *args = new AppText(arguments, AppTextVariant::bodyMedium);
        args->setTextAlign(Qt::AlignHCenter);
        column->addItem(args, 12);
    }
    setBody(column);
}
