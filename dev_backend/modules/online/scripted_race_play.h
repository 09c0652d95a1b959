#pragma once

#include <QJsonObject>
#include <QString>

#include <chrono>
#include <map>
#include <memory>

class MatchHub;
class ScriptedOpponent;
struct BackendContext;

// Plays the scripted opponent's side of its races as a client would, from the race's own messages: it answers
// its open problem 2.5-6 s after it got it (the first once the countdown is over), right four times in five and
// now and then after a hint or two; between rounds it waits for the next one, and it waves back 1 s after a
// wave. Its choices come from a SeededRandom of the match seed, so one seed always races alike.
class ScriptedRacePlay {
public:
    static constexpr std::chrono::milliseconds fastest{2500};
    static constexpr std::chrono::milliseconds slowest{6000};
    static constexpr std::chrono::seconds waveBack{1};

    ScriptedRacePlay(BackendContext &context, MatchHub &hub, ScriptedOpponent &opponent, std::chrono::milliseconds countdown);
    ~ScriptedRacePlay();

    // The race ended: nothing more is sent for it.
    void stop(const QString &matchId);

private:
    struct Race;
    void begin(const QJsonObject &data);
    void problemArrived(const QJsonObject &data);
    void roundEnded(const QJsonObject &data);
    void waved(const QJsonObject &data);
    void plan(const QString &matchId, std::chrono::milliseconds extra);
    void answer(const QString &matchId, int generation);
    Race *raceOf(const QJsonObject &data);

    BackendContext &context_;
    MatchHub &hub_;
    ScriptedOpponent &opponent_;
    std::chrono::milliseconds countdown_;
    std::map<QString, std::unique_ptr<Race>> races_;
};
