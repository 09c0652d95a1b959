#pragma once

#include <QString>

#include <vector>

// A port on 127.0.0.1 whose listen backlog is kept full and never accepted from, so a new connection
// attempt hangs in the connect phase (its SYN is dropped): the way to make a client's connect time out
// without leaving this machine.
class UnresponsivePort {
public:
    UnresponsivePort();
    ~UnresponsivePort();
    UnresponsivePort(const UnresponsivePort &) = delete;
    UnresponsivePort &operator=(const UnresponsivePort &) = delete;

    unsigned short port() const { return port_; }
    // "http://127.0.0.1:<port>"
    QString baseUrl() const;
    // True when the backlog is full (a further connect would hang).
    bool ready() const { return ready_; }

private:
    int listener_ = -1;
    std::vector<int> fillers_;
    unsigned short port_ = 0;
    bool ready_ = false;
};
