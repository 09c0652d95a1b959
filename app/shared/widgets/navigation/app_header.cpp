/*
 * Lays out a header row of a back button, a centred title with an optional subtitle under it, and
 * an optional trailing view, inside padding that grows on tablets. contentRow gives the padded
 * row, which on tablets is capped at 700 pixels and centred. placeChildren splits that row into a
 * quarter, a half and a quarter, so the title cell stays centred whatever the side views measure.
 * sizeHint and placeChildren both measure the middle column through middleHeight. Back runs the
 * replacement action when one is set; otherwise it asks the nearest enclosing navigator to pop.
 */
#include "app/shared/widgets/navigation/app_header.h"

#include "app/shared/widgets/accessibility/kit_accessibility.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/shared/widgets/navigation/app_header_button.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QEvent>

AppHeader::AppHeader(const QString &title, QWidget *subtitle, QWidget *trailing, QWidget *parent)
    : ScaledWidget(parent), m_title(new AppText(title, AppTextVariant::headlineMedium, this)), m_subtitle(subtitle),
      m_trailing(trailing)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_back = new AppHeaderButton(QStringLiteral("arrow_back"), [this] { back(); }, Qt::black, this);
    m_back->setAccessibleName(QStringLiteral("Back"));
    KitAccessibility::readFirst(m_back); // read as drawn: back, then the title
    m_title->setColor(QColor(Qt::black));
    m_title->setFontWeight(500);
    m_title->setTextAlign(Qt::AlignHCenter);
    // The subtitle and trailing views are reparented to the header and shown; a null one is
    // skipped.
    for (QWidget *w : {subtitle, trailing}) {
        if (!w)
            continue;
        w->setParent(this);
        followLayoutRequests(w, LayoutAnswer::grow | LayoutAnswer::place);
        w->show();
    }
}

void AppHeader::setOnBack(std::function<void()> onBack) { m_onBack = std::move(onBack); }

void AppHeader::back()
{
    if (m_onBack) {
        // The action is copied before it runs, so the callable stays alive even if it calls
        // setOnBack and replaces m_onBack while running.
        auto action = m_onBack;
        action();
        return;
    }
    // A back request: the page may refuse it and act instead; with nothing to pop nothing happens.
    if (Navigator *nav = Navigator::of(this))
        nav->maybePop();
}

QMargins AppHeader::outerPadding() const
{
    return isTablet() ? QMargins(px(48), px(32), px(48), px(32)) : QMargins(px(20), px(20), px(20), px(20));
}

QRect AppHeader::contentRow() const
{
    const QMargins pad = outerPadding();
    // qMax keeps a header narrower than its padding at an empty row instead of a negative width.
    // With px at scale 1 and a tablet 1000 wide: avail = 904, w = 700, and the row starts at 48 +
    // 102 = 150.
    const int avail = qMax(0, width() - pad.left() - pad.right());
    const int w = isTablet() ? qMin(avail, px(700)) : avail;
    const int h = height() - pad.top() - pad.bottom();
    return QRect(pad.left() + (avail - w) / 2, pad.top(), w, qMax(0, h));
}

int AppHeader::middleHeight(int width) const
{
    int h = m_title->heightForWidth(width);
    if (m_subtitle)
        h += m_subtitle->hasHeightForWidth() ? m_subtitle->heightForWidth(width) : m_subtitle->sizeHint().height();
    return h;
}

QSize AppHeader::sizeHint() const
{
    const QMargins pad = outerPadding();
    // Before the first resize the width is taken as at least 360, so a height can be measured.
    // rowW / 2 is the middle cell's width, matching the half that placeChildren gives the title.
    const int w = qMax(width(), px(360));
    const int rowW = isTablet() ? qMin(w - pad.left() - pad.right(), px(700)) : w - pad.left() - pad.right();
    int h = qMax(m_back->sizeHint().height(), middleHeight(rowW / 2));
    if (m_trailing)
        h = qMax(h, m_trailing->sizeHint().height());
    return QSize(w, h + pad.top() + pad.bottom());
}

void AppHeader::placeChildren()
{
    const QRect row = contentRow();
    // For example, a 400-wide row gives quarter = 100: back sits at the left, the middle cell is
    // 200 wide at left + 100, and trailing is right-aligned in the last 100.
    const int quarter = row.width() / 4;
    const QSize b = m_back->sizeHint();
    m_back->setGeometry(row.left(), row.top() + (row.height() - b.height()) / 2, b.width(), b.height());
    const int midW = row.width() - 2 * quarter;
    const int midX = row.left() + quarter;
    const int midH = middleHeight(midW);
    // The title and subtitle stack as one block that is centred vertically in the row.
    int y = row.top() + (row.height() - midH) / 2;
    const int titleH = m_title->heightForWidth(midW);
    m_title->setGeometry(midX, y, midW, titleH);
    y += titleH;
    if (m_subtitle) {
        const int sh = m_subtitle->hasHeightForWidth() ? m_subtitle->heightForWidth(midW) : m_subtitle->sizeHint().height();
        m_subtitle->setGeometry(midX, y, midW, sh);
    }
    if (m_trailing) {
        const QSize t = m_trailing->sizeHint();
        const int tw = qMin(t.width(), quarter);
        // QRect::right() is left + width - 1, so the + 1 aligns the trailing view with the row's
        // true right edge.
        m_trailing->setGeometry(row.right() + 1 - tw, row.top() + (row.height() - t.height()) / 2, tw, t.height());
    }
}

void AppHeader::scaleChanged()
{
    // On tablets the title is set to 26; otherwise nullopt clears that size. This runs before the
    // base handler.
    m_title->setFontSize(isTablet() ? std::optional<double>(26) : std::nullopt);
    ScaledWidget::scaleChanged();
}
