#pragma once

#include "app/core/domain/question_topic.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <functional>

class AppPressedContainer;
class AppText;

// The two topic tabs of the maths pages, sharing the width. A tap reports the tab's topic, the selected one
// included; the owner then sets the selection.
class MathsTopicTabs : public ScaledWidget {
    Q_OBJECT
public:
    MathsTopicTabs(QuestionTopic selected, std::function<void(QuestionTopic)> onChanged, QWidget *parent = nullptr);

    void setSelected(QuestionTopic topic);
    QuestionTopic selected() const { return m_selected; }
    AppPressedContainer *tab(QuestionTopic topic) const;

    QSize sizeHint() const override;

protected:
    void scaleChanged() override;

private:
    QuestionTopic m_selected;
    std::function<void(QuestionTopic)> m_onChanged;
    AppPressedContainer *m_tabs[2];
    AppText *m_labels[2];
    void restyle();
    void placeChildren() override;
};
