/*
 * Checks how a run failure becomes the text shown to the user, from the number and place it was
 * raised with to the finished report. setPlace records the current step and operation, a failure
 * built afterwards takes them with it, and formatReport turns the failure into text. The current
 * place outlives a single test, so the tests that expect an address set their own place first. The
 * last table checks the fixed phrase of each listed number apart from the report around it.
 */
#include "app/failure_report.h"

#include <gtest/gtest.h>

#include <string>

#include "app/failure.h"

namespace zelto {
namespace {

// The number is a plain int so that values without a phrase of their own, such as 0, 6 and 99, can
// be given too.
struct ReportCase {
    int number;
    Place place;
    std::string report;
};

class NumberedReportTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(NumberedReportTest, FillsOneLineBetweenLineBreaks) {
    // Must come before the failure is built, since numbered() takes the place current at that
    // moment.
    setPlace(GetParam().place.step, GetParam().place.operation);
    EXPECT_EQ(formatReport(RunFailure::numbered(GetParam().number)), GetParam().report);
}

// Step and operation are printed as four upper-case hexadecimal digits padded with zeros: step 12
// with operation 3 gives 000C:0003, and 0xFFFF fills the width. With no name generator the cases
// are named by position, so inserting one renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Failures, NumberedReportTest,
    ::testing::Values(
        ReportCase{53, {5, 1}, "\r\nFile not found in module ZELTO    at address 0005:0001\r\n"},
        ReportCase{
            5, {9, 2}, "\r\nIllegal function call in module ZELTO    at address 0009:0002\r\n"},
        ReportCase{75,
                   {0xAB, 0xC0D},
                   "\r\nPath/File access error in module ZELTO    at address 00AB:0C0D\r\n"},
        ReportCase{
            61, {0xFFFF, 0xFFFF}, "\r\nDisk full in module ZELTO    at address FFFF:FFFF\r\n"},
        ReportCase{
            62, {0, 0}, "\r\nInput past end of file in module ZELTO    at address 0000:0000\r\n"},
        ReportCase{
            99, {12, 3}, "\r\nUnprintable error in module ZELTO    at address 000C:0003\r\n"},
        ReportCase{0, {1, 1}, "\r\nUnprintable error in module ZELTO    at address 0001:0001\r\n"},
        ReportCase{
            6, {1, 1}, "\r\nUnprintable error in module ZELTO    at address 0001:0001\r\n"}));

TEST(FailureReportTest, TheBreakIsItsTextAlone) {
    // Unlike the other kinds, the break gets no line breaks around its text.
    EXPECT_EQ(formatReport(RunFailure::breakKey()), "*Break*");
}

TEST(FailureReportTest, AStartUpFailureHasNoLocation) {
    EXPECT_EQ(formatReport(RunFailure::startUp("Requires DOS 2.10 or later")),
              "\r\nRequires DOS 2.10 or later\r\n");
}

TEST(FailureReportTest, TheFailureKeepsThePlaceItWasRaisedAt) {
    setPlace(7, 1);
    RunFailure failure = RunFailure::numbered(FailureNumber::FileNotFound);
    // Moves the current place on after the failure exists. A report that read the place only when
    // formatted would show 000D:0004 here instead of 0007:0001.
    setPlace(13, 4);
    EXPECT_EQ(failure.place().step, 7);
    EXPECT_EQ(failure.place().operation, 1);
    EXPECT_EQ(formatReport(failure),
              "\r\nFile not found in module ZELTO    at address 0007:0001\r\n");
}

TEST(FailureReportTest, FailRaisesTheNumberedFailure) {
    setPlace(10, 1);
    try {
        fail(FailureNumber::BadFileName);
        // Reached only if fail() returns; without it the test would then pass with none of the
        // checks in the handler run.
        FAIL() << "fail returned";
    } catch (const RunFailure& failure) {
        EXPECT_EQ(failure.kind(), FailureKind::Numbered);
        EXPECT_EQ(failure.number(), 64);
        EXPECT_EQ(formatReport(failure),
                  "\r\nBad file name in module ZELTO    at address 000A:0001\r\n");
    }
}

// Holds the enumerator and its number separately, so that renumbering an enumerator fails the test
// even if its phrase still matches.
struct TextCase {
    FailureNumber number;
    int value;
    std::string text;
};

class FailureTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(FailureTextTest, EachNumberHasItsFixedText) {
    EXPECT_EQ(static_cast<int>(GetParam().number), GetParam().value);
    // The phrase is looked up by plain number here and through a failure below; both must give the
    // bare text, which does not depend on the place.
    EXPECT_EQ(failureText(GetParam().value), GetParam().text);
    EXPECT_EQ(RunFailure::numbered(GetParam().number).text(), GetParam().text);
}

// Only the numbers listed are checked, so a new enumerator needs its own row.
INSTANTIATE_TEST_SUITE_P(
    Table, FailureTextTest,
    ::testing::Values(TextCase{FailureNumber::IllegalFunctionCall, 5, "Illegal function call"},
                      TextCase{FailureNumber::OutOfMemory, 7, "Out of memory"},
                      TextCase{FailureNumber::OutOfStringSpace, 14, "Out of string space"},
                      TextCase{FailureNumber::DeviceTimeout, 24, "Device timeout"},
                      TextCase{FailureNumber::DeviceFault, 25, "Device fault"},
                      TextCase{FailureNumber::OutOfPaper, 27, "Out of paper"},
                      TextCase{FailureNumber::FileNotFound, 53, "File not found"},
                      TextCase{FailureNumber::BadFileMode, 54, "Bad file mode"},
                      TextCase{FailureNumber::FileAlreadyOpen, 55, "File already open"},
                      TextCase{FailureNumber::DeviceIOError, 57, "Device I/O error"},
                      TextCase{FailureNumber::DiskFull, 61, "Disk full"},
                      TextCase{FailureNumber::InputPastEndOfFile, 62, "Input past end of file"},
                      TextCase{FailureNumber::BadFileName, 64, "Bad file name"},
                      TextCase{FailureNumber::TooManyFiles, 67, "Too many files"},
                      TextCase{FailureNumber::DeviceUnavailable, 68, "Device unavailable"},
                      TextCase{FailureNumber::PermissionDenied, 70, "Permission denied"},
                      TextCase{FailureNumber::DiskNotReady, 71, "Disk not ready"},
                      TextCase{FailureNumber::DiskMediaError, 72, "Disk-media error"},
                      TextCase{FailureNumber::PathFileAccessError, 75, "Path/File access error"},
                      TextCase{FailureNumber::PathNotFound, 76, "Path not found"}));

}  // namespace
}  // namespace zelto
