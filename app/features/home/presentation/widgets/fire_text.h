#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPainterPath>

// Text filled with a vertical fire gradient (red at the top, orange, yellow at the bottom): the glyphs are
// a path, so the gradient follows their outline exactly.
class FireText : public ScaledWidget {
    Q_OBJECT
public:
    FireText(const QString &text, double fontSize, QWidget *parent = nullptr);
    void setText(const QString &text);
    QString text() const { return m_text; }
    // The glyph outline at the present scale, with its top-left at (0, 0).
    QPainterPath glyphs() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    double m_size;
};
