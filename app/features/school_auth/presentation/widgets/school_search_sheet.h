#pragma once

#include "app/core/providers/async_value.h"
#include "app/core/utils/subscription.h"
#include "app/core/session/institution_info.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QList>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class AppTextField;
class AppTimer;
class ProviderContainer;
class SchoolLogoLoader;
class SearchResults;

// Where a sheet's answer waits until the sheet has gone.
class SchoolSearchCompletion : public QObject {
    Q_OBJECT
public:
    bool finished = false;
    std::optional<InstitutionInfo> school;
    void finish(std::optional<InstitutionInfo> chosen);

signals:
    void done();
};

// The bottom sheet in which a pupil finds the school: a search field, then a hint, the matching schools,
// a no-match message or an error with Retry. Arrow keys move a highlight through the results, Enter takes
// the highlighted school, Escape closes the sheet.
class SchoolSearchSheet : public ScaledWidget {
    Q_OBJECT
public:
    using Results = AsyncValue<QList<InstitutionInfo>>;
    enum class Content { hint, nothing, spinner, noMatch, results, error };

    // Opens the sheet in the modal slot and completes with the chosen school, or none when the sheet goes
    // without a choice (Escape, a tap beside it, or anything else removing it).
    static QCoro::Task<std::optional<InstitutionInfo>> show(QWidget *context, ProviderContainer &container);

    SchoolSearchSheet(ProviderContainer &container, std::shared_ptr<SchoolSearchCompletion> completion,
                      QWidget *parent = nullptr);
    ~SchoolSearchSheet() override;

    AppTextField *field() const { return m_field; }
    Content content() const { return m_content; }
    QWidget *contentView() const { return m_view; }
    int highlighted() const { return m_highlight; }
    const Results &results() const { return m_results; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ProviderContainer &m_container;
    std::shared_ptr<SchoolSearchCompletion> m_completion;
    std::shared_ptr<SchoolLogoLoader> m_logos;
    AppTextField *m_field;
    QWidget *m_holder;
    QPointer<QWidget> m_view;
    Content m_content = Content::hint;
    QString m_text;
    Results m_results = Results::data({});
    bool m_spinner = false;
    int m_highlight = -1;
    std::unique_ptr<AppTimer> m_spinnerTimer;
    Subscription m_subscription;

    void onTextChanged(const QString &text);
    void listen();
    void retry();
    void choose(const InstitutionInfo &school);
    void close(std::optional<InstitutionInfo> school);
    QList<InstitutionInfo> shownList() const;
    bool handleKey(int key);
    Content contentFor() const;
    void render();
};
