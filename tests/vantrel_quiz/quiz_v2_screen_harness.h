/*
 * Test fixtures that open the real shell, router and route table in a window on fake time, with
 * the API client pointed at a fake HTTP server. The root builds the client and context; the
 * harness registers default routes for the catalogue, answers and one picture, and builds JSON
 * bodies for a catalogue, attempt 7 and its result. openCatalog puts the catalogue over home and
 * records a timer baseline. play and playAfter each call it before starting attempt 7, by tapping
 * the card or through the controller. Screens are looked up by type among the window's children.
 */
#pragma once

#include "app/core/api/api_client.h"
#include "app/core/providers/api_client_providers.h"
#include "app/core/theme/app_motion.h"
#include "app/core/utils/guarded_zone.h"
#include "app/features/games/vantrel_quiz/presentation/controllers/quiz_v2_controller.h"
#include "app/features/games/vantrel_quiz/presentation/screens/quiz_v2_catalog_screen.h"
#include "app/features/games/vantrel_quiz/presentation/screens/quiz_v2_play_screen.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_catalog_card.h"
#include "app/shared/routing/router_provider.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "app/shell/screens/splash_animation_complete_provider.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/run_task.h"
#include "tests/support/screen_harness.h"

#include <QBuffer>
#include <QJsonArray>
#include <QPainter>
#include <QTest>

// The real router and route table in a window, on fake time, the competitions against the fake server.
struct QuizV2Root : ScreenRoot {
    // Declared before context, so it is constructed first and baseUrl() is ready when the
    // context's API client is built.
    FakeHttpServer server;
    // One fake clock handed to the API client in both of its time slots.
    std::shared_ptr<FakeTime> netTime = std::make_shared<FakeTime>();
    // Overrides apiClientProvider so the API client talks to the fake server's base URL.
    ShellContext context{QStringLiteral("http://127.0.0.1:1"),
                         {overrideWithValue(apiClientProvider, std::make_shared<APIClient>(APIClient::Options{
                                                                   server.baseUrl(), std::nullopt, {}, nullptr, netTime, netTime}))}};

    // Closes the shell from home before the members are destroyed.
    ~QuizV2Root() override { closeFromHome(); }
};

// The competitions root with a competition "cup" whose attempt 7 the catalogue starts.
struct QuizV2ScreenHarness : QuizV2Root {
    // All paths derive from competition "cup" and attempt 7, the ids used in attempt() and
    // result().
    static inline const QString catalogPath = QStringLiteral("/quiz/v2/catalog");
    static inline const QString startPath = QStringLiteral("/quiz/v2/cup/start");
    static inline const QString answerPath = QStringLiteral("/quiz/v2/attempt/7/answer");
    static inline const QString finishPath = QStringLiteral("/quiz/v2/attempt/7/finish");

    // Active timers with the catalogue open and nothing over it.
    int catalogTimers = 0;

    // Default size is landscape; tests register the catalogue path again after construction to
    // serve a different body.
    explicit QuizV2ScreenHarness(QSize size = QSize(1280, 720))
    {
        // Ties the fake server's timers to the shell's fake clock.
        server.setTimers(context.time.get());
        // Opens as a pupil, at the given size, with animations made instant.
        openRoot(context.container, {.size = size, .pupil = true, .location = {}, .instantAnimations = true});
        server.on("GET", catalogPath, FakeReply::json(200, catalog(false)));
        server.on("POST", answerPath, FakeReply::json(200, QJsonObject{}));
        server.on("GET", QStringLiteral("/pictures/dots.png"), FakeReply::text(200, pictureBytes(), "image/png"));
    }
    // A 120 by 60 PNG of three blue dots at x 30, 60 and 90 on a cream ground, served as q1's
    // picture.
    static QByteArray pictureBytes()
    {
        QImage image(120, 60, QImage::Format_ARGB32);
        image.fill(QColor(0xFF, 0xF0, 0xC0));
        QPainter p(&image);
        p.setBrush(QColor(0x25, 0x63, 0xEB));
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPoint(30 + 30 * i, 30), 10, 10);
        p.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // Encoded in memory, then served with an image/png type from the constructor's route.
        image.save(&buffer, "PNG");
        return bytes;
    }

    static QJsonObject catalog(bool attempted)
    {
        // Times are relative to a fresh FakeTime's now, so the cup is active: it opened an hour
        // ago, closes 86400 seconds later and its grace ends 3600 seconds after that.
        const QDateTime now = FakeTime().now().toUTC();
        QJsonObject cup{{"id", "cup"},
                        {"title", "Spring Cup"},
                        {"type", "GLOBAL"},
                        {"status", "ACTIVE"},
                        {"startAt", now.addSecs(-3600).toString(Qt::ISODate)},
                        {"closeAt", now.addSecs(86400).toString(Qt::ISODate)},
                        {"graceEndAt", now.addSecs(90000).toString(Qt::ISODate)},
                        {"durationMinutes", 10},
                        {"hasAttempted", attempted}};
        // Only an attempted competition carries a score.
        if (attempted)
            cup.insert("score", 210);
        return QJsonObject{{"quizzes", QJsonArray{cup}}};
    }

    // Attempt 7 of "cup": the first question has a picture the server serves, the second one that fails.
    QJsonObject attempt(int seconds = 600) const
    {
        // Picture URLs point at the fake server, so q1's loads and q2's hits a path no route
        // serves.
        const QString base = server.baseUrl();
        const QJsonArray questions{
            QJsonObject{{"id", "q1"}, {"text", "How many dots?"}, {"imageUrl", base + "/pictures/dots.png"},
                        {"options", QJsonArray{"2", "3", "4"}}},
            QJsonObject{{"id", "q2"}, {"text", "What is 7 + 5?"}, {"imageUrl", base + "/pictures/missing.png"},
                        {"options", QJsonArray{"11", "12", "13", "14"}}},
            QJsonObject{{"id", "q3"}, {"text", "Which is even?"}, {"options", QJsonArray{"3", "8"}}},
        };
        // durationSeconds defaults to 600, the catalogue's 10 durationMinutes.
        return QJsonObject{{"attemptId", 7},          {"quizId", "cup"},      {"title", "Spring Cup"}, {"ageCategory", "beginner"},
                           {"durationSeconds", seconds}, {"totalQuestions", 3}, {"questions", questions}};
    }

    static QJsonObject result()
    {
        // q1 is answered right, q2 is unanswered with an explanation, q3 is answered wrong; hence
        // 1 of 3 correct and totalScore 112 = 100 base + 12 bonus.
        const QJsonArray review{
            QJsonObject{{"questionId", "q1"}, {"correctIndex", 1}, {"selectedIndex", 1}},
            QJsonObject{{"questionId", "q2"}, {"correctIndex", 1}, {"explanation", "Seven and five make twelve."}},
            QJsonObject{{"questionId", "q3"}, {"correctIndex", 1}, {"selectedIndex", 0}},
        };
        return QJsonObject{{"attemptId", 7},       {"quizId", "cup"},       {"correctAnswers", 1}, {"totalQuestions", 3},
                           {"baseScore", 100},     {"speedBonus", 12},      {"totalScore", 112},   {"timeTakenSecs", 95},
                           {"rank", 4},            {"review", review}};
    }

    // Opens the catalogue over home and waits for its cards.
    QuizV2CatalogScreen *openCatalog()
    {
        window.show();
        // Home first, then a push, so the catalogue sits above home and Back can pop to it.
        router->go(QStringLiteral("/"));
        settle();
        router->push(QStringLiteral("/game/quiz-v2"));
        settle();
        // Fires any timer due at the current fake time before waiting.
        context.time->advance(std::chrono::milliseconds(0));
        waitFor([&] { return catalogScreen() && !catalogScreen()->cards().isEmpty() && !quiz()->state().isLoading; });
        // Baseline of active timers with only the catalogue open, for later comparison.
        catalogTimers = context.time->activeTimers();
        return catalogScreen();
    }
    // Starts the attempt from the catalogue's card and waits for the play page.
    QuizV2PlayScreen *play(const QJsonObject &attemptBody)
    {
        // Registered before the tap so starting attempt 7 gets this body.
        server.on("POST", startPath, FakeReply::json(200, attemptBody));
        openCatalog();
        QTest::mouseClick(catalogScreen()->cards().first()->actionButton(), Qt::LeftButton);
        waitFor([&] { return router->currentLocation() == QStringLiteral("/game/quiz-v2/play") && playScreen(); });
        context.time->advance(std::chrono::milliseconds(0)); // the first tick, right after the first frame
        settle();
        return playScreen();
    }

    // Starts the attempt through the controller, lets `later` pass, then opens the play page: its ticks then
    // fall `later` after each whole second of the attempt.
    QuizV2PlayScreen *playAfter(const QJsonObject &attemptBody, std::chrono::milliseconds later)
    {
        server.on("POST", startPath, FakeReply::json(200, attemptBody));
        openCatalog();
        // Starts the attempt from a guarded coroutine instead of the card; waitFor runs the event
        // loop until the controller holds the attempt.
        spawnGuarded([quiz = quiz()]() -> QCoro::Task<void> {
            auto start = quiz->startQuiz(QStringLiteral("cup"));
            co_await std::move(start);
        });
        waitFor([&] { return quiz()->state().activeAttempt.has_value(); });
        // The clock moves before the play page exists, which offsets its ticks from the attempt's
        // whole seconds by later.
        context.time->advance(later);
        router->push(QStringLiteral("/game/quiz-v2/play"));
        settle();
        // Same zero advance as play(), giving the first tick after the first frame.
        context.time->advance(std::chrono::milliseconds(0));
        settle();
        return playScreen();
    }

    // The controller instance shared through the shell's container, so tests see the same state
    // the screens use.
    std::shared_ptr<QuizV2Controller> quiz() const { return context.container->read(quizV2ControllerProvider); }
    QuizV2CatalogScreen *catalogScreen() const { return window.findChild<QuizV2CatalogScreen *>(); }
    QuizV2PlayScreen *playScreen() const { return window.findChild<QuizV2PlayScreen *>(); }
    void tap(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
};
