#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

class AppText;
class PressableWidget;

// A centred line under the search field, announced to screen readers when shown.
class SearchMessage : public ScaledWidget {
    Q_OBJECT
public:
    explicit SearchMessage(const QString &text, QWidget *parent = nullptr);
    QString text() const;
    AppText *textView() const { return m_text; }

private:
    AppText *m_text;
};

// A failed search: the code's common text (or a fixed sentence) and "Retry".
class SearchError : public ScaledWidget {
    Q_OBJECT
public:
    SearchError(const std::optional<QString> &code, std::function<void()> onRetry, QWidget *parent = nullptr);
    SearchMessage *message() const { return m_message; }
    PressableWidget *retryButton() const { return m_retry; }

private:
    SearchMessage *m_message;
    PressableWidget *m_retry;
};
