/*
 * Turns a failure into the bytes the user sees, and holds the screen until a key is hit. A
 * numbered report is built in a fixed buffer, which formatReport copies into a string and the
 * out-of-memory report writes as it stands. The key prompt, where promptsForKey asks for it,
 * follows the report and also goes straight to standard output.
 */
#include "app/failure_report.h"

#include <algorithm>
#include <cstdio>

#include "platform/terminal.h"

namespace zelto {
namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kBreakText = "*Break*";
constexpr std::size_t kModuleField = 8;
constexpr int kKeyPromptPause = 250;

// Room for the longest message text, the module and the address.
constexpr std::size_t kNumberedReportCapacity = 160;

struct NumberedReport {
    char bytes[kNumberedReportCapacity];
    std::size_t length = 0;
};

// Made without allocating, so that memory that has run out can still be reported.
NumberedReport numberedReport(const RunFailure& failure) {
    NumberedReport report;
    const std::string_view text = failure.text();
    // Each text goes with its length, as a string_view need not end in a null. The module is
    // padded to 8 columns, and step 1, operation 42 gives 0001:002A.
    const int length = std::snprintf(
        report.bytes, sizeof report.bytes, "%.*s%.*s in module %-*.*s at address %04X:%04X%.*s",
        static_cast<int>(kLineBreak.size()), kLineBreak.data(), static_cast<int>(text.size()),
        text.data(), static_cast<int>(kModuleField), static_cast<int>(kModuleName.size()),
        kModuleName.data(), failure.place().step, failure.place().operation,
        static_cast<int>(kLineBreak.size()), kLineBreak.data());
    // snprintf returns the length the whole text needs, or a negative number on an error: 200
    // becomes 159, what fits before the null, and -1 becomes 0.
    report.length =
        std::min(static_cast<std::size_t>(std::max(length, 0)), sizeof report.bytes - 1);
    return report;
}

}  // namespace

std::string formatReport(const RunFailure& failure) {
    std::string out;
    switch (failure.kind()) {
        case FailureKind::Numbered: {
            NumberedReport report = numberedReport(failure);
            out.assign(report.bytes, report.length);
            break;
        }
        case FailureKind::Break:
            out += kBreakText;
            break;
        case FailureKind::StartUp:
            out += kLineBreak;
            out += failure.text();
            out += kLineBreak;
            break;
    }
    return out;
}

void reportFailure(TerminalConsole& terminal, const RunFailure& failure) {
    // The report lands where the console's cursor stands.
    terminal.flush();
    terminal.detach();
    if (failure.kind() == FailureKind::Break) terminal.discardTypeAhead();
    platform::writeStandardOutput(formatReport(failure));
}

void writeOutOfMemoryReport(Place place) {
    NumberedReport report =
        numberedReport(RunFailure::numbered(FailureNumber::OutOfMemory).at(place));
    platform::writeStandardOutput(std::string_view(report.bytes, report.length));
}

bool promptsForKey(const RunFailure& failure) {
    return failure.kind() != FailureKind::StartUp ||
           failure.startUpPrompt() == StartUpPrompt::WaitForKey;
}

namespace {

void writeKeyPrompt() {
    platform::writeStandardOutput(kLineBreak);
    platform::writeStandardOutput(kKeyPromptText);
}

}  // namespace

void showKeyPrompt(TerminalConsole& terminal) {
    writeKeyPrompt();
    // After a stop the shell has written over it: the prompt comes again on a line of its own.
    terminal.setAfterStop(writeKeyPrompt);
    // Keys hit during the pause are dropped with those typed earlier, so that typing under way
    // does not dismiss the prompt unread.
    platform::pauseMilliseconds(kKeyPromptPause);
    terminal.discardTypeAhead();
    for (;;) {
        KeyEvent event = terminal.nextKeyEvent();
        // Break does not count as the key: the wait goes on.
        if (event.kind != KeyEvent::Kind::Break) break;
    }
    // Otherwise a later stop would print the prompt again.
    terminal.setAfterStop(nullptr);
    platform::writeStandardOutput(kLineBreak);
}

}  // namespace zelto
