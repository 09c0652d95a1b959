#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

class AppText;
class DesignBox;
class QScrollArea;

// The look the sign-in screens share: a light grey page with a scrollable column at most 500 wide, centred
// on tablet-size windows and at the top otherwise; a flexible gap before the bottom row pushes it down.
class AuthPage : public ScaledWidget {
    Q_OBJECT
public:
    explicit AuthPage(QWidget *parent = nullptr);
    DesignBox *column() const { return m_box; }
    // The stretch between the form and the bottom prompt (none on tablet layouts, where the column is centred).
    void addBottomGap();
    QScrollArea *scrollArea() const { return m_scroll; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void scaleChanged() override;

private:
    QScrollArea *m_scroll;
    QWidget *m_page;
    QWidget *m_column;
    DesignBox *m_box;
    DesignBox *m_pageBox;
    void arrange();
};

// "Welcome Back" and the line under it, centred, 12 apart.
class AuthHeader : public ScaledWidget {
    Q_OBJECT
public:
    AuthHeader(const QString &title, const QString &subtitle, QWidget *parent = nullptr);
    void setSubtitle(const QString &subtitle);
    AppText *titleView() const { return m_title; }
    AppText *subtitleView() const { return m_subtitle; }

protected:
    void scaleChanged() override;

private:
    AppText *m_title;
    AppText *m_subtitle;
};
