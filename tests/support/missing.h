#pragma once
// What a test does when the machine lacks something it needs: an X display, a tool (xdotool, ffmpeg, ImageMagick),
// Xorg's dummy driver, the real media player. On a developer's machine the test is skipped and says what is missing.
// Under CI=true it fails instead, naming what is missing: a package dropped from scripts/deps must not turn into
// fewer tests run without anyone noticing.
#include <QByteArray>
#include <QStandardPaths>
#include <QString>
#include <gtest/gtest.h>
#include <string>

namespace station::testing {

// True when CI is set to "true" (or "1"): whatever a test needs must then be there.
inline bool missingFailsTheRun()
{
    const QByteArray ci = qgetenv("CI").trimmed().toLower();
    return ci == "true" || ci == "1";
}

inline bool haveTool(const char* program)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

inline ::testing::TestPartResult::Type missingResult()
{
    return missingFailsTheRun() ? ::testing::TestPartResult::kFatalFailure : ::testing::TestPartResult::kSkip;
}

inline std::string missingText(const std::string& what)
{
    return missingFailsTheRun() ? "missing under CI=true: " + what : "skipped, missing: " + what;
}

// Skips every test of a program (a global environment), or fails them all under CI=true: for a whole program that
// cannot run here, such as the X11 tests without a display.
class MissingForAll : public ::testing::Environment {
public:
    explicit MissingForAll(std::string what) : what_(std::move(what)) {}
    void SetUp() override;

private:
    std::string what_;
};

} // namespace station::testing

// Ends the current test (or global set-up): skipped, or failed under CI=true; `what` names what is missing. Built
// as GTEST_SKIP and GTEST_FAIL are, so that it stands after an `if` like them.
#define STATION_MISSING(what)                                                                                        \
    return GTEST_MESSAGE_(::station::testing::missingText(what).c_str(), ::station::testing::missingResult())

// Ends the current test as above when `program` is not on the PATH.
#define STATION_NEEDS_TOOL(program)                                                                                   \
    switch (0)                                                                                                        \
    case 0:                                                                                                           \
    default:                                                                                                          \
        if (::station::testing::haveTool(program))                                                                    \
            ;                                                                                                         \
        else                                                                                                          \
            STATION_MISSING(std::string(program) + " is not installed")

inline void station::testing::MissingForAll::SetUp() { STATION_MISSING(what_); }
