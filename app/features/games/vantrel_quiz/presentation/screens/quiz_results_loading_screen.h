#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <functional>

class AppHeader;

// "Calculating Results...": shimmering blocks where the results will appear. Back leaves the route; the attempt
// then stays for the offline replay.
class QuizResultsLoadingScreen : public ScaledWidget {
    Q_OBJECT
public:
    explicit QuizResultsLoadingScreen(std::function<void()> onBack, QWidget *parent = nullptr);
    AppHeader *header() const { return m_header; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AppHeader *m_header;
};
