#include "support/menu_run.h"

#include <filesystem>
#include <sstream>

namespace zelto::testing {

const std::string kMenuRunSignatureOnly = "Hello\r\n\r\nA. User\r\n";
const std::string kMenuRunAccepted =
    kMenuRunSignatureOnly + "---\r\n \xfe ZELTO 2.0 \xfe Only tagline\r\n";

MenuRun::MenuRun() : directory_(makeTemporaryDirectory()) {
    setEditor("true");
    writeFile(path("SIGNTURE.ZL"), "A. User\r\n");
    setTaglines("Only tagline\r\n");
    writeFile(path("msg.txt"), "Hello\r\n");
}

MenuRun::~MenuRun() {
    std::filesystem::remove_all(directory_);
}

void MenuRun::startRun(std::vector<std::string> prefix, std::vector<std::string> environment) {
    RunOptions options;
    options.arguments = {"msg.txt"};
    options.directory = directory_;
    options.prefix = std::move(prefix);
    options.environment = std::move(environment);
    options.environment.push_back("ZELTO_TEXT=dos");
    options.unset = {"COMSPEC", "ZELTO_LEVEL", "ESCDELAY"};
    terminal.start(options);
}

void MenuRun::start(std::vector<std::string> prefix, std::vector<std::string> environment) {
    startRun(std::move(prefix), std::move(environment));
    if (waitForMenu()) terminal.settle(100);
}

bool MenuRun::waitForMenu() {
    return terminal.waitUntil([&] {
        return terminal.rowText(14).find("<E> To Enter Your Own Tagline") != std::string::npos &&
               !terminal.cursorVisible();
    });
}

Snapshot snapshotOf(const PtyTerminal& terminal) {
    Snapshot snapshot;
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            snapshot.glyphs.push_back(terminal.glyphAt(row, column));
            snapshot.colours.push_back(terminal.foregroundAt(row, column) * 16 +
                                       terminal.backgroundAt(row, column));
        }
    }
    return snapshot;
}

void scribble(PtyTerminal& terminal) {
    for (int row = 1; row <= 25; ++row) {
        terminal.feedScreen("\x1b[" + std::to_string(row) + "H\x1b[35;42m" + std::string(80, '#'));
    }
    terminal.feedScreen("\x1b[0m\x1b[H");
}

bool waitForModes(PtyTerminal& terminal, const termios& modes) {
    for (int waited = 0; waited < 5000; waited += 20) {
        if (sameModes(terminal.modesNow(), modes)) return true;
        terminal.settle(20);
    }
    return sameModes(terminal.modesNow(), modes);
}

bool isRaw(const termios& modes) {
    return (modes.c_lflag & (ICANON | ECHO | ISIG)) == 0;
}

pid_t childOf(pid_t parent) {
    std::string path =
        "/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children";
    std::string children = readFile(path);
    return children.empty() ? -1 : static_cast<pid_t>(std::stol(children));
}

char processState(pid_t process) {
    std::string stat = readFile("/proc/" + std::to_string(process) + "/stat");
    // "pid (command) S ...": the command may hold blanks and parentheses.
    std::size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size()) return '?';
    return stat[close + 2];
}

bool waitForState(PtyTerminal& terminal, pid_t process, char state, bool wanted) {
    for (int waited = 0; waited < 5000; waited += 20) {
        if ((processState(process) == state) == wanted) return true;
        terminal.settle(20);
    }
    return (processState(process) == state) == wanted;
}

bool catchesSignal(pid_t process, int number) {
    std::istringstream status(readFile("/proc/" + std::to_string(process) + "/status"));
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) == 0) {
            unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
            return (caught >> (number - 1)) & 1u;
        }
    }
    return false;
}

}  // namespace zelto::testing
