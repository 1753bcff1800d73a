#include "app/failure_report.h"

#include <cstdio>

#include "platform/terminal.h"
#include "screen/console.h"

namespace zelto {
namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kBreakText = "*Break*";
constexpr std::size_t kModuleField = 8;
constexpr int kKeyPromptPause = 250;

std::string location(Place place) {
    char digits[10];
    std::snprintf(digits, sizeof digits, "%04X:%04X", place.step, place.operation);
    return digits;
}

std::string moduleField() {
    std::string field(kModuleName);
    field.resize(kModuleField, ' ');
    return field;
}

}  // namespace

std::string formatReport(const RunFailure& failure) {
    std::string out;
    switch (failure.kind()) {
        case FailureKind::Numbered:
            out += kLineBreak;
            out += failure.text();
            out += " in ";
            out += "module ";
            out += moduleField();
            out += " at address ";
            out += location(failure.place());
            out += kLineBreak;
            break;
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

void reportFailure(const RunFailure& failure) {
    // The report lands where the console's cursor stands.
    console().flush();
    console().detach();
    if (failure.kind() == FailureKind::Break) console().discardTypeAhead();
    platform::writeStandardOutput(formatReport(failure));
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

void showKeyPrompt() {
    writeKeyPrompt();
    // After a stop the shell has written over it: the prompt comes again on a line of its own.
    console().setAfterStop(writeKeyPrompt);
    platform::pauseMilliseconds(kKeyPromptPause);
    console().discardTypeAhead();
    for (;;) {
        KeyEvent event = console().nextKeyEvent();
        if (event.kind != KeyEvent::Kind::Break) break;
    }
    console().setAfterStop(nullptr);
    platform::writeStandardOutput(kLineBreak);
}

}  // namespace zelto
