#pragma once

#include <QtGlobal>

#include <ctime>

// Pins the local time zone for one test; the tests' own zone, UTC, comes back after.
struct PinnedZone {
    explicit PinnedZone(const char *zone)
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~PinnedZone()
    {
        qputenv("TZ", "UTC");
        tzset();
    }
};
