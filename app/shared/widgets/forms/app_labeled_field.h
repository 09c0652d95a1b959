#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPointer>

class AppText;

// A caption above a field: the caption is left out of what assistive technology reads, and the field is
// announced under `semanticLabel` (or the caption when none is given). The field sits on a white rounded card.
class AppLabeledField : public ScaledWidget {
    Q_OBJECT
public:
    AppLabeledField(const QString &label, QWidget *child, const QString &semanticLabel = {}, QWidget *parent = nullptr);

    AppText *labelView() const { return m_label; }
    QWidget *child() const { return m_child; }
    QString announcedName() const { return m_semantic.isEmpty() ? m_labelText : m_semantic; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void scaleChanged() override;

private:
    QString m_labelText, m_semantic;
    AppText *m_label;
    QPointer<QWidget> m_child;
    int childHeight(int width) const;
    void placeChildren() override;
};
