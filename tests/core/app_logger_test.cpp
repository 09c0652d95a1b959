/*
 * Checks, through LogCapture, that AppLogger drops messages below its threshold. It also checks
 * that apiReq and apiRes add their prefixes, logging requests at info and responses at debug.
 */
#include "app/core/utils/app_logger.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

TEST(AppLoggerTest, ThresholdDropsLowerLevelsAndApiPrefixesAreAdded)
{
    AppLogger::setThreshold(LogLevel::warning);
    AppLogger::d(QStringLiteral("dropped debug"));
    AppLogger::i(QStringLiteral("dropped info"));
    AppLogger::w(QStringLiteral("kept warning"));
    AppLogger::e(QStringLiteral("kept error"), QStringLiteral("boom"));
    // Lowering the threshold to debug lets the debug-level apiRes entry through.
    AppLogger::setThreshold(LogLevel::debug);
    AppLogger::apiReq(QStringLiteral("GET /x"));
    AppLogger::apiRes(QStringLiteral("200 /x"));

    const auto entries = LogCapture::entries();
    // Only the warning, the error and the two API entries remain.
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0].message, QStringLiteral("kept warning"));
    EXPECT_EQ(entries[1].error, QStringLiteral("boom"));
    EXPECT_EQ(entries[2].message, QStringLiteral("🚀 GET /x"));
    EXPECT_EQ(entries[2].level, LogLevel::info);
    EXPECT_EQ(entries[3].message, QStringLiteral("✅ 200 /x"));
    EXPECT_EQ(entries[3].level, LogLevel::debug);
}
