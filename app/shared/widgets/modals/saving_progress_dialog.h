#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

class AppLoadingCard;

// "Saving your progress…" on the loading card; no back action or Escape closes it (its opener does).
class SavingProgressDialog : public ScaledWidget {
    Q_OBJECT
public:
    static inline const QString text = QStringLiteral("Saving your progress\u2026");

    explicit SavingProgressDialog(QWidget *parent = nullptr);
    AppLoadingCard *card() const { return m_card; }
    QSize sizeHint() const override;

protected:
    void placeChildren() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    AppLoadingCard *m_card;
};
