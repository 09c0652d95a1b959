#pragma once

// What the home shell loads before it shows its tabs; nothing reads any field of it yet.
struct HomeData {
    bool operator==(const HomeData &) const = default;
};
