#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

// Ends the process with `status` once `limit` has passed, unless it has ended by itself before. Called when the
// program's own objects are gone: what the system may still be running for it then cannot hold the exit (a
// host-name lookup cannot be cancelled and waits as long as an unanswering name server lets it, and the
// toolkit waits for its lookups when it shuts down).
inline void endProcessWithin(std::chrono::milliseconds limit, int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::thread([limit, status] {
        std::this_thread::sleep_for(limit);
        std::_Exit(status);
    }).detach();
}
