#include "tests/support/rest_check.h"

#include <QCoreApplication>
#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace {

const char *restCheckEventName(QEvent::Type type)
{
    switch (type) {
    case QEvent::LayoutRequest:
        return "LayoutRequest";
    case QEvent::Resize:
        return "Resize";
    case QEvent::Move:
        return "Move";
    default:
        return nullptr;
    }
}

QString restCheckWidgetName(const QWidget *w)
{
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        name += QStringLiteral(" '%1'").arg(w->objectName());
    // The nearest named ancestor tells two alike widgets apart.
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (!p->objectName().isEmpty()) {
            name += QStringLiteral(" in %1 '%2'").arg(QString::fromLatin1(p->metaObject()->className()), p->objectName());
            break;
        }
    return name;
}

} // namespace

RestCheck::RestCheck(QWidget &window) : m_window(window) { QCoreApplication::instance()->installEventFilter(this); }

RestCheck::~RestCheck() { QCoreApplication::instance()->removeEventFilter(this); }

void RestCheck::turn()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool RestCheck::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_counting || !watched->isWidgetType())
        return false;
    const char *what = restCheckEventName(event->type());
    if (!what)
        return false;
    auto *w = static_cast<QWidget *>(watched);
    if (w->window() != &m_window)
        return false;
    ++m_seen;
    ++m_counts[restCheckWidgetName(w) + QStringLiteral(": ") + QString::fromLatin1(what)];
    return false;
}

QString RestCheck::restlessness(const std::function<void()> &settle, int stretchTurns, int maxSettleTurns)
{
    if (settle)
        settle();
    m_counting = true;
    // Settled once a few turns in a row pass without a layout event; a page that never gets there is caught below.
    int quiet = 0;
    for (int i = 0; i < maxSettleTurns && quiet < 3; ++i) {
        m_seen = 0;
        turn();
        quiet = m_seen == 0 ? quiet + 1 : 0;
    }
    // A load that lands late (a database answer, a reply from the fake back end) lays a page out once more: such a
    // page gets a next stretch, after waiting for whatever the other threads still send. A page that lays itself
    // out without end has no stretch without a layout event.
    for (int stretch = 0; stretch < 3; ++stretch) {
        if (stretch > 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        m_counts.clear();
        m_seen = 0;
        for (int i = 0; i < stretchTurns; ++i)
            turn();
        if (m_seen == 0)
            break;
    }
    m_counting = false;
    if (m_seen == 0)
        return {};
    QList<std::pair<QString, int>> busiest(m_counts.keyValueBegin(), m_counts.keyValueEnd());
    std::sort(busiest.begin(), busiest.end(),
              [](const auto &a, const auto &b) { return a.second > b.second || (a.second == b.second && a.first < b.first); });
    QStringList lines;
    for (qsizetype i = 0; i < std::min<qsizetype>(busiest.size(), 6); ++i)
        lines << QStringLiteral("%1 ×%2").arg(busiest[i].first).arg(busiest[i].second);
    return QStringLiteral("%1 layout events in %2 turns: %3").arg(m_seen).arg(stretchTurns).arg(lines.join(QStringLiteral("; ")));
}
