/*
 * Adds the help-screen issue report, three plain HTML pages for the website and support chat, and
 * a three-day streak on one demo account. schema creates the report table and seed writes the
 * streak, which needs a users row for the demo email. describeSeeds lists that streak. install
 * registers the routes; the report route stores the authenticated caller's fields, while the site
 * pages answer without any authentication. The handlers hold a pointer to the context, so the
 * context must outlive the router.
 */
#include "dev_backend/modules/support_module.h"

#include "app/core/db/sqlite_connection.h"
#include "app/core/utils/wall_clock.h"
#include "dev_backend/backend_context.h"
#include "dev_backend/backend_http.h"
#include "dev_backend/backend_router.h"
#include "dev_backend/backend_rows.h"
#include "dev_backend/seed_table.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Seed and describeSeeds both use this email to find the demo account; with no matching user the
// seed writes nothing.
constexpr const char *kStreakDemoEmail = "sam.demo@vantrel.test";
// The order matters: install reads the values by position, with 0 and 1 as title and description
// and 2 to 4 going to the app_version, platform and device_model columns.
const QStringList kReportKeys{QStringLiteral("title"), QStringLiteral("description"), QStringLiteral("appVersion"),
                              QStringLiteral("platform"), QStringLiteral("deviceModel")};

// Both strings are HTML-escaped before they go in, so a chat number taken from the path shows as
// text rather than markup.
FakeReply supportPage(const QString &title, const QString &text)
{
    const QByteArray html = QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                                           "<body><h1>%1</h1><p>%2</p></body></html>")
                                .arg(title.toHtmlEscaped(), text.toHtmlEscaped())
                                .toUtf8();
    return FakeReply::text(200, html, "text/html; charset=utf-8");
}

} // namespace

QStringList SupportModule::schema() const
{
    // created_at holds seconds since the epoch, as install writes it.
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS support_reports (id INTEGER PRIMARY KEY AUTOINCREMENT, caller TEXT NOT NULL, "
                           "title TEXT NOT NULL, description TEXT NOT NULL, app_version TEXT NOT NULL, platform TEXT NOT NULL, "
                           "device_model TEXT NOT NULL, created_at INTEGER NOT NULL)")};
}

void SupportModule::seed(BackendContext &context)
{
    // This reads the users table, which this module's schema does not create; with no matching row
    // the seed stops without writing.
    const auto users = context.db.query(QStringLiteral("SELECT id FROM users WHERE email = ?"), {QString::fromLatin1(kStreakDemoEmail)});
    if (users.empty())
        return;
    const QString id = rowText(users.front(), QStringLiteral("id"));
    const QDate today = context.clock.now().date();
    QJsonArray dates;
    // Dates run oldest first: for today D the array holds D-2, D-1 and D in ISO form, which
    // matches the streak count of 3 in the insert.
    for (int back = 2; back >= 0; --back)
        dates.append(today.addDays(-back).toString(Qt::ISODate));
    // Only when the learner has no streak row: a kept one is never changed.
    context.db.execute(QStringLiteral("INSERT OR IGNORE INTO daily_streaks VALUES (?, 3, 3, ?, ?)"),
                       {id, today.toString(Qt::ISODate), QString::fromUtf8(QJsonDocument(dates).toJson(QJsonDocument::Compact))});
}

void SupportModule::describeSeeds(BackendContext &context)
{
    context.seeds.add(QStringLiteral("streak"), QStringLiteral("Sam Demo played the last three days"),
                      QString::fromLatin1(kStreakDemoEmail));
}

void SupportModule::install(BackendContext &context)
{
    // Each handler holds this pointer rather than a reference to the parameter, so the context
    // must stay alive while the router can call them.
    BackendContext *ctx = &context;
    context.router.add(QStringLiteral("POST"), QStringLiteral("/support/report-issue"), [ctx](const BackendRequest &request) {
        const auto call = ctx->authenticateWithBody(request.http);
        if (!call)
            return call.error();
        QStringList values;
        for (const QString &key : kReportKeys) {
            const QJsonValue value = call->body.value(key);
            // A missing key gives an undefined value, not a string, so it fails here with the
            // first absent or non-text key in kReportKeys order.
            if (!value.isString())
                return validationFailed(key + QStringLiteral(" must be a text"));
            values << value.toString();
        }
        // Only the title and description need visible content; the three device fields may be
        // empty strings.
        if (values[0].trimmed().isEmpty() || values[1].trimmed().isEmpty())
            return validationFailed(QStringLiteral("title and description must not be blank"));
        ctx->db.execute(QStringLiteral("INSERT INTO support_reports (caller, title, description, app_version, platform, device_model, "
                                       "created_at) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {call->caller.subject, values[0], values[1], values[2], values[3], values[4],
                         ctx->clock.now().toSecsSinceEpoch()});
        // 201 marks the new report row; no id is returned.
        return FakeReply::json(201, QJsonObject{{QStringLiteral("success"), true}});
    });
    // The site pages use addSite under the configured website prefix and never check a token.
    const QString site = context.addresses.websitePrefix;
    context.router.addSite(QStringLiteral("GET"), site + QStringLiteral("/privacy"), [](const BackendRequest &) {
        return supportPage(QStringLiteral("Privacy Policy"),
                           QStringLiteral("Development backend: the maker's privacy policy is shown here."));
    });
    context.router.addSite(QStringLiteral("GET"), site + QStringLiteral("/terms"), [](const BackendRequest &) {
        return supportPage(QStringLiteral("Terms and Conditions"),
                           QStringLiteral("Development backend: the maker's terms and conditions are shown here."));
    });
    // The {number} path parameter goes into the page text, for example ".../42" gives "a chat with
    // support number 42.".
    context.router.addSite(QStringLiteral("GET"), context.addresses.supportChatPrefix + QStringLiteral("/{number}"),
                           [](const BackendRequest &request) {
                               return supportPage(QStringLiteral("Chat support"),
                                                  QStringLiteral("Development backend: a chat with support number ")
                                                      + request.params.value(QStringLiteral("number")) + QStringLiteral("."));
                           });
}
