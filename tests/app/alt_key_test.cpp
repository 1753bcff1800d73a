// Alt keys at the pseudo-terminal: ESC and the byte after it, sent together, are one key with
// Alt, never Esc and then that byte. The menu drops them; the line entry rings the bell for those
// that are keys without a character code. ESC ESC is Esc twice (held Esc, or Alt-Esc).
#include <gtest/gtest.h>

#include <string>

#include "support/menu_run.h"

namespace zelto::testing {
namespace {

const std::string kAltEnter = "\x1b\r", kAltBackspace = "\x1b\x7f";

// Esc in the menu would pick again and show the second tagline; Enter would accept.
TEST(AltKeyTest, TheMenuDropsAltEnterAndAltBackspace) {
    MenuRun run;
    run.start();
    run.setTaglines("Second tagline\r\n");
    Snapshot menu = snapshotOf(run.terminal);
    for (const std::string& key : {kAltEnter, kAltBackspace}) {
        run.terminal.send(key);
        ASSERT_TRUE(run.waitForKeyWait());
    }
    EXPECT_TRUE(snapshotOf(run.terminal) == menu);
    EXPECT_EQ(run.terminal.bells(), 1);  // the one at the start
    run.terminal.send("\r");
    EXPECT_EQ(run.terminal.waitForExit(), 0);
    EXPECT_TRUE(terminalGivenBack(run.terminal));
    EXPECT_EQ(run.message(), kMenuRunAccepted);
}

// Esc in the entry would erase it, Enter would end it, Backspace would delete the "c".
TEST(AltKeyTest, TheLineEntryRingsForAltEnterAndAltBackspaceAndKeepsTheText) {
    MenuRun run;
    run.start();
    run.terminal.send("E");
    ASSERT_TRUE(run.terminal.waitForText(11, "<=60 Chr."));
    run.terminal.send("abc");
    ASSERT_TRUE(run.terminal.waitForText(11, "abc"));
    ASSERT_TRUE(run.waitForKeyWait());
    Snapshot typed = snapshotOf(run.terminal);
    int bells = run.terminal.bells();
    int bellsAfter[] = {1, 2};
    const std::string keys[] = {kAltEnter, kAltBackspace};
    for (std::size_t at = 0; at < std::size(keys); ++at) {
        run.terminal.send(keys[at]);
        ASSERT_TRUE(run.waitForKeyWait());
        EXPECT_EQ(run.terminal.bells(), bells + bellsAfter[at]) << "after key " << at;
    }
    EXPECT_TRUE(snapshotOf(run.terminal) == typed);
    EXPECT_EQ(run.terminal.cursorColumn(), 13);
    run.terminal.send("d\r");
    ASSERT_TRUE(run.terminal.waitForText(11, "abcd"));
    run.terminal.send("\r");
    EXPECT_EQ(run.terminal.waitForExit(), 0);
    EXPECT_TRUE(terminalGivenBack(run.terminal));
    EXPECT_EQ(run.message(), kMenuRunSignatureOnly + "---\r\n \xfe ZELTO 2.0 \xfe abcd\r\n");
}

// Esc pressed twice, each followed by the delay, is two Esc keys: two picks.
TEST(AltKeyTest, EscTwiceWithTheDelayBetweenIsTwoEscKeys) {
    MenuRun run;
    run.start();
    run.setTaglines("Second tagline\r\n");
    run.terminal.send("\x1b");
    ASSERT_TRUE(run.terminal.waitForText(11, "Second tagline"));
    run.setTaglines("Third tagline\r\n");
    run.terminal.send("\x1b");
    ASSERT_TRUE(run.terminal.waitForText(11, "Third tagline"));
    run.terminal.send("\r");
    EXPECT_EQ(run.terminal.waitForExit(), 0);
    EXPECT_TRUE(terminalGivenBack(run.terminal));
    EXPECT_EQ(run.message(),
              kMenuRunSignatureOnly + "---\r\n \xfe ZELTO 2.0 \xfe Third tagline\r\n");
}

}  // namespace
}  // namespace zelto::testing
