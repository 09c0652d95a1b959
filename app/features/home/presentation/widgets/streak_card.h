#pragma once

#include "app/core/providers/provider_container.h"
#include "app/features/home/domain/services/streak_card_model.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPointer>

class AppPressedContainer;
class FireText;
class HoverNudge;
class QMovie;

// The learner's current daily streak and this week's days, read live from the streak row: a game that
// records a play shows here as soon as the row changes. It only displays.
class StreakCard : public ScaledWidget {
    Q_OBJECT
public:
    enum class Form { phone, tablet, desktop };

    explicit StreakCard(ProviderContainer &container, QWidget *parent = nullptr);

    const StreakCardModel &model() const { return m_model; }
    // False while the streak row loads: the card shows no figure and no week then.
    bool isFigureKnown() const { return m_known; }
    Form form() const { return m_form; }
    FireText *streakNumber() const { return m_number; }
    HoverNudge *hover() const { return m_hover; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    // The streak row came (isFigureKnown), or changed.
    void contentKnownChanged();

protected:
    void placeChildren() override;
    void scaleChanged() override;

private:
    ProviderContainer &m_container;
    StreakCardModel m_model;
    bool m_known = false;
    Form m_form = Form::phone;
    bool m_rebuildQueued = false;
    HoverNudge *m_hover = nullptr;
    AppPressedContainer *m_card = nullptr;
    QPointer<FireText> m_number;
    Subscription m_rowSubscription;

    Form currentForm() const;
    void refresh();
    void rebuild();
    QWidget *buildContent();
    QWidget *buildFlame(double size);
    QWidget *buildWeekRow(bool large);
};
