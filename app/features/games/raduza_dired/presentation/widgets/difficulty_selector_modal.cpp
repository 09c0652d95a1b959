#include "app/features/games/raduza_dired/presentation/widgets/difficulty_selector_modal.h"

#include "app/core/theme/app_colors.h"
#include "app/features/games/raduza_dired/presentation/widgets/ninja_palette.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/modals/overlay_modal.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_icons.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>
#include <QPainterPath>

namespace {

struct Choice {
    const char *emoji;
    const char *title;
    const char *line;
    QColor face;
    QColor edge;
    const char *route;
};

const Choice choices[] = {
    {"\U0001F7E2", "Beginner", "Simple math. Perfect for training!", AppColors::emerald500(), AppColors::emerald700(),
     "/game/raduza-dired/solo?difficulty=easy"},
    {"\U0001F7E1", "Intermediate", "Adds multiplication. A real challenge!", AppColors::honey500(), AppColors::honey600(),
     "/game/raduza-dired/solo?difficulty=medium"},
    {"\U0001F534", "Advanced", "Negatives & division. Ultimate focus!", AppColors::crimson500(), AppColors::crimson700(),
     "/game/raduza-dired/solo?difficulty=hard"},
};

constexpr double kCardWidth = 500;
constexpr double kRadius = 28;

// What the picker is drawn on: the dialog route's view, transparent, holding nothing itself.
class PickerRouteContent : public QWidget {
public:
    PickerRouteContent() { setAttribute(Qt::WA_TranslucentBackground); }
};

// The picker card or sheet: the cream face behind the content.
class PickerFace : public ScaledWidget {
public:
    explicit PickerFace(bool sheet) : m_sheet(sheet) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const QRectF r(rect());
        const double radius = pxf(kRadius);
        if (m_sheet) {
            path.addRoundedRect(r.adjusted(0, 0, 0, radius), radius, radius); // only the top corners show
        } else {
            path.addRoundedRect(r, radius, radius);
        }
        p.setClipRect(rect());
        p.fillPath(path, ninja_palette::pickerFace());
    }

private:
    bool m_sheet;
};

} // namespace

DifficultySelectorModal::DifficultySelectorModal(bool sheet, QWidget *parent) : ScaledWidget(parent), m_sheet(sheet)
{
    setObjectName(QStringLiteral("DifficultySelectorModal"));
    auto *outer = new DesignBox(QBoxLayout::TopToBottom, this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *face = new PickerFace(sheet);
    outer->addWidget(face);
    auto *column = new DesignBox(QBoxLayout::TopToBottom, face);
    // The sheet keeps clear of the bottom safe area (20 units on the desktop).
    column->setDesignMargins(24, 24, 24, sheet ? 44 : 24);
    column->setDesignSpacing(12);

    auto *titleRow = new DesignBox(QBoxLayout::LeftToRight);
    titleRow->addSpacing(0);
    auto *title = new AppText(QStringLiteral("Choose Your Path"), AppTextVariant::headlineSmall);
    title->setFontWeight(900);
    title->setTextAlign(Qt::AlignHCenter);
    titleRow->addDesignSpacing(40);
    titleRow->addWidget(title, 1);
    auto *closeIcon = new AppIcon(AppIcons::close, 20, ninja_palette::ink());
    closeIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *close = new AppPressedContainer(closeIcon, AppColors::sand());
    close->setRadius(20);
    close->setDepth(3);
    close->setPadding(QMarginsF(8, 8, 8, 8));
    close->setAccessibleName(QStringLiteral("Close"));
    close->setOnTap([this]() { this->closePicker(); });
    m_close = close;
    titleRow->addWidget(close, 0, Qt::AlignVCenter);
    column->addLayout(titleRow);

    auto *hint = new AppText(QStringLiteral("Select a difficulty level to start slicing equations!"),
                             AppTextVariant::bodyMedium);
    hint->setTextAlign(Qt::AlignHCenter);
    hint->setColor(ninja_palette::wood());
    column->addWidget(hint);
    column->addDesignSpacing(4);

    for (const Choice &c : choices) {
        auto *row = new ScaledBox(QBoxLayout::LeftToRight);
        row->box()->setDesignSpacing(14);
        auto *emoji = new AppText(QString::fromUtf8(c.emoji), AppTextVariant::headlineSmall);
        emoji->setFontSize(28);
        row->box()->addWidget(emoji, 0, Qt::AlignVCenter);
        auto *texts = new DesignBox(QBoxLayout::TopToBottom);
        auto *choiceTitle = new AppText(QString::fromUtf8(c.title), AppTextVariant::titleLarge);
        choiceTitle->setColor(Qt::white);
        choiceTitle->setFontWeight(800);
        texts->addWidget(choiceTitle);
        auto *line = new AppText(QString::fromUtf8(c.line), AppTextVariant::bodyMedium);
        line->setColor(AppColors::withOpacity(AppColors::white(), 0.85));
        texts->addWidget(line);
        row->box()->addLayout(texts, 1);
        row->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *tile = new AppPressedContainer(row, c.face);
        tile->setShadowColor(c.edge);
        tile->setRadius(20);
        tile->setDepth(5);
        tile->setPadding(QMarginsF(18, 14, 18, 14));
        tile->setAccessibleName(QString::fromUtf8(c.title));
        m_choices << tile;
        column->addWidget(tile);
    }
}

DifficultySelectorModal *DifficultySelectorModal::show(QWidget *context, std::function<void(const QString &)> open)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        return nullptr;
    const bool tablet = ResponsiveLayout::isTablet(context);
    Route *route = navigator->pushDialog(new PickerRouteContent, true, Navigator::DialogBarrier::transparent);
    auto *picker = new DifficultySelectorModal(!tablet);
    picker->m_route = route;
    QPointer<Navigator> nav(navigator);
    QPointer<Route> guardedRoute(route);
    auto *modal = new OverlayModal(
        picker, true, kAnimationMs,
        [nav, guardedRoute]() {
            if (nav && guardedRoute)
                nav->removeRoute(guardedRoute.data());
        },
        tablet ? ModalAlignment::center : ModalAlignment::bottomCenter, navigator);
    picker->m_modal = modal;
    // The modal lives exactly as long as its route.
    QObject::connect(route, &Route::closed, modal, [modal]() { modal->deleteLater(); });
    for (int i = 0; i < picker->m_choices.size(); ++i) {
        const QString path = QString::fromUtf8(choices[i].route);
        QPointer<DifficultySelectorModal> guarded(picker);
        picker->m_choices[i]->setOnTap([guarded, open, path]() {
            if (!guarded)
                return;
            guarded->closePicker();
            open(path);
        });
    }
    return picker;
}

void DifficultySelectorModal::closePicker()
{
    if (!m_route)
        return;
    if (auto *navigator = Navigator::of(m_route->view()))
        navigator->removeRoute(m_route.data());
}

QSize DifficultySelectorModal::sizeHint() const
{
    // The sheet takes the whole width; the card at most 500 units.
    const int width = m_sheet ? QWIDGETSIZE_MAX : px(kCardWidth);
    return QSize(width, layout() ? layout()->sizeHint().height() : 0);
}

int DifficultySelectorModal::heightForWidth(int width) const
{
    if (!layout())
        return 0;
    return layout()->hasHeightForWidth() ? layout()->heightForWidth(width) : layout()->sizeHint().height();
}

OverlayModal *DifficultySelectorModal::modal() const { return static_cast<OverlayModal *>(m_modal.data()); }
