#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QList>
#include <QPointer>

// Children in a row that wraps onto as many lines as the width needs, each at its own size hint, with the
// same spacing (design units) between chips and between lines.
class WrapBox : public ScaledWidget {
    Q_OBJECT
public:
    explicit WrapBox(double spacing, double runSpacing, QWidget *parent = nullptr);

    void addWidget(QWidget *child);
    // Deletes every child.
    void clear();
    QList<QWidget *> items() const;
    // The widest a child may be for `columns` of them to stand side by side in `width` pixels, with the
    // gaps this box leaves between them (whole pixels, rounded as the box rounds them).
    int columnWidth(int width, int columns) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void placeChildren() override;

private:
    double m_spacing;
    double m_runSpacing;
    QList<QPointer<QWidget>> m_items;
    // Places the children for `width` (when `apply`) and returns the height used.
    int arrange(int width, bool apply) const;
};
