#pragma once

// Delivery of one event with every exception caught: an exception out of an event handler or a paint is
// reported, never allowed to unwind into the event loop (which would end the program).

#include <exception>

template <typename Deliver, typename Report>
bool notifyGuarded(Deliver &&deliver, Report &&report) noexcept
{
    try {
        return deliver();
    } catch (const std::exception &e) {
        try {
            report(e.what());
        } catch (...) {
        }
    } catch (...) {
        try {
            report("unknown exception");
        } catch (...) {
        }
    }
    return false;
}
