#include "app/shared/widgets/layout/scaled_widget.h"

#include "app/core/theme/app_theme.h"
#include "app/core/theme/theme_scope.h"
#include "app/shared/widgets/layout/asked_sizes.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/layout/scale_context.h"
#include "app/shared/widgets/layout/standard_widget_scale.h"

#include <QAbstractScrollArea>
#include <QChildEvent>
#include <QCoreApplication>
#include <QPointer>

#include <optional>
#include <vector>

// The layout requests a widget follows, and what was asked for when it last answered each.
struct ScaledWidget::LayoutFollow {
    struct Source {
        QPointer<QWidget> widget;
        LayoutAnswers answer;
        std::optional<AskedSizes> answered;
        bool queued = false;
    };
    std::vector<Source> sources;

    Source *find(const QObject *widget)
    {
        std::erase_if(sources, [](const Source &s) { return s.widget.isNull(); });
        for (Source &s : sources)
            if (s.widget == widget)
                return &s;
        return nullptr;
    }
};

namespace {

// Counts a placing the base runs, for as long as it runs.
class ScaledWidgetPlacing {
public:
    explicit ScaledWidgetPlacing(int &placing) : m_placing(placing) { ++m_placing; }
    ~ScaledWidgetPlacing() { --m_placing; }
    ScaledWidgetPlacing(const ScaledWidgetPlacing &) = delete;
    ScaledWidgetPlacing &operator=(const ScaledWidgetPlacing &) = delete;

private:
    int &m_placing;
};

} // namespace

bool isPlacingEvent(QEvent::Type type)
{
    return type == QEvent::LayoutRequest || type == QEvent::Resize || type == QEvent::Move;
}

ScaledWidget::ScaledWidget(QWidget *parent) : QWidget(parent) {}

ScaledWidget::~ScaledWidget() = default;

double ScaledWidget::scale() const { return ScaleContext::scaleOf(this); }
int ScaledWidget::px(double design) const { return ScaleContext::px(this, design); }
double ScaledWidget::pxf(double design) const { return ScaleContext::pxf(this, design); }
const AppTheme &ScaledWidget::theme() const { return ThemeScope::of(this); }
bool ScaledWidget::isTablet() const { return ResponsiveLayout::isTablet(this); }
double ScaledWidget::pick(double tablet, double phone) const { return isTablet() ? tablet : phone; }

void ScaledWidget::scaleChanged()
{
    if (auto *box = qobject_cast<DesignBox *>(layout()))
        box->rescale(scale());
    updateGeometry();
    update();
}

void ScaledWidget::placeFromBase()
{
    ScaledWidgetPlacing placing(m_placing);
    placeChildren();
}

void ScaledWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeFromBase();
}

void ScaledWidget::checkScale()
{
    const double s = scale();
    const int widthClass = static_cast<int>(ResponsiveLayout::slotForWidth(ResponsiveLayout::windowWidth(this)));
    if (s == m_lastScale && widthClass == m_lastWidthClass)
        return;
    m_lastScale = s;
    m_lastWidthClass = widthClass;
    scaleChanged();
    // Sizes in pixels changed: whatever was placed by hand is placed again at the new scale.
    placeFromBase();
}

void ScaledWidget::followLayoutRequests(QWidget *source, LayoutAnswers answer)
{
    if (!source)
        return;
    if (!m_follow)
        m_follow = std::make_unique<LayoutFollow>();
    if (LayoutFollow::Source *known = m_follow->find(source)) {
        known->answer = answer;
        known->answered.reset();
    } else {
        m_follow->sources.push_back(LayoutFollow::Source{.widget = source, .answer = answer, .answered = {}, .queued = false});
    }
    if (source != this)
        source->installEventFilter(this);
}

void ScaledWidget::layoutRequestSeen(QWidget *) {}

void ScaledWidget::layoutRequestReached(QWidget *source)
{
    LayoutFollow::Source *followed = m_follow->find(source);
    if (!followed)
        return;
    const LayoutAnswers answer = followed->answer;
    layoutRequestSeen(source);
    // Asked while this widget places its children: the echo of that placing, which has the sizes already.
    if (m_placing > 0)
        return;
    if (!answer.testFlag(LayoutAnswer::nextTurn)) {
        answerLayoutRequest(source);
        return;
    }
    followed = m_follow->find(source);
    if (!followed || followed->queued)
        return;
    followed->queued = true;
    QMetaObject::invokeMethod(this, [this, source = QPointer<QWidget>(source)] {
        LayoutFollow::Source *due = source ? m_follow->find(source) : nullptr;
        if (!due)
            return;
        due->queued = false;
        if (m_placing == 0)
            answerLayoutRequest(source);
    }, Qt::QueuedConnection);
}

void ScaledWidget::answerLayoutRequest(QWidget *source)
{
    AskedSizes asked = AskedSizes::of(source);
    LayoutFollow::Source *followed = m_follow->find(source);
    if (!followed || followed->answered == asked)
        return;
    // What was asked before the answer: a placing that changes a child's width, and so the height it asks for
    // there, is answered once more, as a placing of its own would need.
    followed->answered = std::move(asked);
    const LayoutAnswers answer = followed->answer;
    ScaledWidgetPlacing placing(m_placing);
    if (answer.testFlag(LayoutAnswer::toScrollArea)) {
        // A scroll area lays its widget out on its own layout request only, not on its viewport's.
        if (auto *area = qobject_cast<QAbstractScrollArea *>(source->parentWidget())) {
            QEvent request(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(area, &request);
        }
    }
    if (answer.testFlag(LayoutAnswer::grow))
        updateGeometry();
    if (answer.testFlag(LayoutAnswer::place))
        placeChildren();
    if (answer.testFlag(LayoutAnswer::repaint))
        update();
}

void ScaledWidget::followedChildrenChanged(QObject *source, QChildEvent *event)
{
    // Another child is another ask, even one alike to a child gone.
    if (!event->child()->isWidgetType())
        return;
    if (LayoutFollow::Source *followed = m_follow->find(source))
        followed->answered.reset();
}

bool ScaledWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (m_follow && watched != this && watched->isWidgetType()) {
        if (event->type() == QEvent::LayoutRequest) {
            layoutRequestReached(static_cast<QWidget *>(watched));
        } else if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved) {
            followedChildrenChanged(watched, static_cast<QChildEvent *>(event));
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool ScaledWidget::event(QEvent *event)
{
    if (event->type() == ScaleContext::eventType()) {
        checkScale();
        return true;
    }
    switch (event->type()) {
    case QEvent::ParentChange:
        // A new parent may bring a new scale for the whole subtree.
        ScaleContext::broadcast(this);
        break;
    case QEvent::Show:
    case QEvent::Polish:
        checkScale();
        break;
    case QEvent::ChildPolished:
        // A standard widget placed under a kit widget takes the scale before it is first shown.
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child());
            child && !qobject_cast<ScaledWidget *>(child)) {
            StandardWidgetScale::apply(child);
            for (QWidget *w : child->findChildren<QWidget *>())
                StandardWidgetScale::apply(w);
        }
        break;
    case QEvent::LayoutRequest:
        if (m_follow)
            layoutRequestReached(this);
        break;
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
        if (m_follow)
            followedChildrenChanged(this, static_cast<QChildEvent *>(event));
        break;
    default:
        break;
    }
    return QWidget::event(event);
}
