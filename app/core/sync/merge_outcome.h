#pragma once

// How a snapshot merge ended. A merge whose session ended or changed while it ran is rolled back whole;
// that is no failure, so the caller decides what it means (a cycle ends as stale, the pupil load reports
// "SESSION_CHANGED").
enum class MergeOutcome { merged, sessionChanged };
