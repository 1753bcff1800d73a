// An editor that turns on what full-screen programs turn on (raw modes, the alternate screen,
// mouse reporting, focus reports, bracketed paste, the application keypad and cursor keys, a
// scroll region, its own cursor shape) and is then killed with SIGKILL, leaving all of it on:
// the run goes on, and at its end the terminal is as it was found.
#include <gtest/gtest.h>
#include <vterm.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "support/menu_run.h"
#include "support/pty_terminal.h"
#include "support/terminal_given_back.h"
#include "support/zelto_process.h"

namespace zelto::testing {
namespace {

namespace fs = std::filesystem;

// The terminal properties that a stream of bytes leaves set, as libvterm reads them.
struct Properties {
    bool alternateScreen = false;
    int mouse = VTERM_PROP_MOUSE_NONE;
    int cursorShape = VTERM_PROP_CURSORSHAPE_BLOCK;
};

int noteProperty(VTermProp property, VTermValue* value, void* user) {
    auto* properties = static_cast<Properties*>(user);
    if (property == VTERM_PROP_ALTSCREEN) properties->alternateScreen = value->boolean != 0;
    if (property == VTERM_PROP_MOUSE) properties->mouse = value->number;
    if (property == VTERM_PROP_CURSORSHAPE) properties->cursorShape = value->number;
    return 1;
}

Properties propertiesAfter(std::string_view bytes) {
    Properties properties;
    VTerm* terminal = vterm_new(25, 80);
    vterm_set_utf8(terminal, 1);
    VTermScreen* screen = vterm_obtain_screen(terminal);
    VTermScreenCallbacks callbacks{};
    callbacks.settermprop = noteProperty;
    vterm_screen_set_callbacks(screen, &callbacks, &properties);
    vterm_screen_enable_altscreen(screen, 1);
    vterm_screen_reset(screen, 1);
    vterm_input_write(terminal, bytes.data(), bytes.size());
    vterm_free(terminal);
    return properties;
}

// Whether the mode that `on` sets is switched off again later in the bytes, when it was set.
bool switchedOffAfter(std::string_view bytes, std::string_view on, std::string_view off) {
    std::size_t set = bytes.rfind(on);
    return set == std::string_view::npos || bytes.find(off, set) != std::string_view::npos;
}

constexpr std::string_view kTagline = "Only tagline";

const std::string kEditor =
    "printf ready > ready\n"
    "i=0; while [ ! -e go ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n"
    "stty raw -echo -isig\n"
    "printf '\\033[?1049h\\033[?1000h\\033[?1002h\\033[?1006h\\033[?1004h\\033[?2004h'\n"
    "printf '\\033=\\033[?1h\\033[5;10r\\033[4 q'\n"
    "kill -9 $$\n";

class KilledEditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        directory_ = makeTemporaryDirectory();
        writeFile(path("EDITOR.ZL"), "sh editor.sh\r\n");
        writeFile(path("editor.sh"), kEditor);
        writeFile(path("SIGNTURE.ZL"), "Sig\r\n");
        writeFile(path("TAGLINES.ZL"), std::string(kTagline) + "\r\n");
        writeFile(path("msg.txt"), "Hello\n");
    }
    void TearDown() override { fs::remove_all(directory_); }

    std::string path(const std::string& name) const { return directory_ + "/" + name; }
    // The editor shows nothing while it waits: its progress is watched in a file.
    ::testing::AssertionResult waitForFile(PtyTerminal& terminal, const std::string& name) {
        return terminal.waitUntil([&] { return fs::exists(path(name)); });
    }

    std::string directory_;
};

bool showsTagline(const PtyTerminal& terminal) {
    for (int row = 1; row <= 25; ++row) {
        if (terminal.rowText(row).find(kTagline) != std::string::npos) return true;
    }
    return false;
}

TEST_F(KilledEditorTest, TheTerminalIsGivenBackAsItWasFound) {
    PtyTerminal terminal;
    RunOptions options;
    options.arguments = {"msg.txt"};
    options.directory = directory_;
    options.environment = {"ZELTO_TEXT=unix"};
    options.unset = {"COMSPEC", "ZELTO_LEVEL"};
    terminal.start(options);
    ASSERT_TRUE(waitForFile(terminal, "ready"));
    // The editor finds the cursor shown in the terminal's default shape.
    EXPECT_TRUE(terminal.cursorVisible());
    EXPECT_EQ(terminal.cursorShape(), VTERM_PROP_CURSORSHAPE_BLOCK);
    EXPECT_EQ(propertiesAfter(terminal.output()).cursorShape, VTERM_PROP_CURSORSHAPE_BLOCK);
    writeFile(path("go"), "");

    ASSERT_TRUE(terminal.waitUntil([&] { return showsTagline(terminal); })) << terminal.output();
    terminal.send("\r");
    ASSERT_EQ(terminal.waitForExit(), 0);

    EXPECT_TRUE(terminalGivenBack(terminal));
    const std::string& output = terminal.output();
    Properties after = propertiesAfter(output);
    EXPECT_FALSE(after.alternateScreen);
    EXPECT_EQ(after.mouse, VTERM_PROP_MOUSE_NONE);
    EXPECT_EQ(after.cursorShape, VTERM_PROP_CURSORSHAPE_BLOCK);
    EXPECT_TRUE(terminal.cursorVisible());
    EXPECT_TRUE(switchedOffAfter(output, "\x1b[?2004h", "\x1b[?2004l"));
    EXPECT_TRUE(switchedOffAfter(output, "\x1b[?1004h", "\x1b[?1004l"));
    EXPECT_TRUE(switchedOffAfter(output, "\x1b=", "\x1b>"));
    EXPECT_TRUE(switchedOffAfter(output, "\x1b[?1h", "\x1b[?1l"));
    EXPECT_TRUE(switchedOffAfter(output, "\x1b[4 q", "\x1b[0 q"));
    // The last clear leaves the terminal's default colours.
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            ASSERT_EQ(terminal.backgroundAt(row, column), -1) << row << "," << column;
        }
    }
    EXPECT_EQ(readFile(path("msg.txt")),
              "Hello\n\nSig\n---\n \xE2\x96\xA0 ZELTO 2.0 \xE2\x96\xA0 Only tagline\n");
}

// The menu of a run whose editor did nothing to the terminal.
Snapshot plainMenu() {
    MenuRun run;
    run.start();
    Snapshot menu = snapshotOf(run.terminal);
    run.terminal.send("\r");
    EXPECT_EQ(run.terminal.waitForExit(), 0);
    return menu;
}

// Modes that change how text lands: insert mode (the menu's writes would push its right frame
// off rows 11 and 14), origin mode (rows counted from a region), autowrap off, reverse screen
// and the line-drawing character set in G0 and G1, shifted out.
const std::string kModesEditor =
    "printf '\\033[4h\\033[?6h\\033[?7l\\033[?5h\\033(0\\033)0\\016'\n"
    "kill -9 $$\n";

TEST(KilledEditorModesTest, TheMenuIsDrawnWholeAndTheModesAreOffAtTheEnd) {
    Snapshot expected = plainMenu();
    MenuRun run;
    writeFile(run.path("editor.sh"), kModesEditor);
    run.setEditor("sh editor.sh");
    run.start();
    EXPECT_TRUE(snapshotOf(run.terminal) == expected) << run.terminal.dump();
    run.terminal.send("\r");
    ASSERT_EQ(run.terminal.waitForExit(), 0);
    EXPECT_TRUE(terminalGivenBack(run.terminal));
    EXPECT_EQ(run.message(), kMenuRunAccepted);
}

}  // namespace
}  // namespace zelto::testing
