#pragma once

#include "app/core/providers/provider_container.h"
#include "app/core/session/institution_info.h"

#include <QList>

#include <chrono>

// Schools matching a text, one member per text exactly as typed. A member waits for typing to pause before
// it asks the back end; a member nobody listens to any more during that wait asks nothing. Its error is
// the search's Failure, which the search sheet words.
extern const FutureProviderFamily<QList<InstitutionInfo>, QString> schoolSearchProvider;

inline constexpr std::chrono::milliseconds schoolSearchDebounce{300};
