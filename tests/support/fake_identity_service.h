#pragma once

// Moved to the fake_backend library, which the development backend shares with the tests.
#include "fake_backend/fake_identity_service.h"
