#include "app/shared/screens/placeholder_screen.h"

#include "app/shared/screens/centred_column.h"
#include "app/shared/widgets/buttons/app_button.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/shared/widgets/typography/app_text.h"

PlaceholderScreen::PlaceholderScreen(const QString &path, const QString &arguments, QWidget *parent)
    : AppScaffold(nullptr, QMarginsF(16, 0, 16, 0), parent), m_path(path), m_arguments(arguments)
{
    setObjectName(QStringLiteral("PlaceholderScreen"));
    auto *column = new CentredColumn(600);
    auto *title = new AppText(path, AppTextVariant::headlineSmall);
    title->setTextAlign(Qt::AlignHCenter);
    column->addItem(title);
    // Empty arguments add no line, so the Back button then sits 24 units under the title.
    if (!arguments.isEmpty()) {
        auto *args = new AppText(arguments, AppTextVariant::bodyMedium);
        args->setTextAlign(Qt::AlignHCenter);
        column->addItem(args, 12);
    }
    m_back = new AppButton(QStringLiteral("Back"), [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->maybePop();
    }, AppButtonVariant::outlined);
    m_back->setAccessibleName(QStringLiteral("Back"));
    column->addItem(m_back, 24);
    setBody(column);
}

void PlaceholderScreen::showEvent(QShowEvent *event)
{
    // This is checked again on every show, since the pages below this one may have changed after
    // it was built. With no navigator, Back stays hidden.
    AppScaffold::showEvent(event);
    // Only while there is somewhere to go back to.
    Navigator *navigator = Navigator::of(this);
    m_back->setVisible(navigator && navigator->canPop());
}
