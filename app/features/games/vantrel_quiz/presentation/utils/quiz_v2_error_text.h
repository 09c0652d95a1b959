#pragma once

#include <QString>

#include <optional>

// The sentence a learner sees for a competition failure: the code's own text (exact, case-sensitive), the
// common text of the four shared codes, else the fallback message, else "Something went wrong. Try again.".
QString quizV2ErrorText(const std::optional<QString> &code, const std::optional<QString> &fallback);
