// `zelto --check`: what a run would use, what keeps it from starting, and that looking changes
// nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/zelto_process.h"

namespace zelto {
namespace {

namespace fs = std::filesystem;

// Runs the built program as a child process against a throwaway folder tree and compares its
// printed report, exit status and a before-and-after picture of that tree with what a case
// expects. A case carries a step that spoils a good data folder, extra environment entries and the
// expected text. Its paths are written as marks, because the folder's name is known only once the
// test runs. Three tables feed the first fixture, and a second fixture looks for terminal controls
// in the output. Two single tests at the end check the advice about the tagline file.
struct CheckCase {
    // Becomes the last part of the test's name through the lambda at the end of each table.
    // GoogleTest accepts only letters, digits and underscores there, and a label may occur only
    // once in a table.
    std::string label;
    // Changes the good data folder <r>/data (the test's root is given).
    std::function<void(const std::string& root)> arrange;
    // An entry with nothing after the equals sign is expected to act as if the variable were not
    // set: "ZELTO_HOME=" leads to ~/.config/zelto, and "ZELTO_TEXT=" to the default text form.
    std::vector<std::string> environment;  // <r> stands for the root
    std::string output;                    // <r> stands for the root, <e> for the examples' folder
    // 0 goes with a report that ends in "A run can start.", 1 with one that lists what to fix.
    int status;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CheckCase. Without it a failure would print the raw bytes of the struct in place of the label.
void PrintTo(const CheckCase& test, std::ostream* out) {
    *out << test.label;
}

// Every entry below the folder: its kind, permissions, size, modification time and bytes.
std::map<std::string, std::string> snapshotOf(const std::string& folder) {
    // Keyed by path, so two pictures compare equal whatever order the file system lists its
    // entries in. An entry that was added or removed makes the maps differ, just as a changed one
    // does.
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // The lstat below describes a link itself and not what it points to, so a link to
        // /dev/zero or one that points to itself can be recorded like any other entry.
        struct stat status {};
        ::lstat(entry.path().c_str(), &status);
        // The access time is left out on purpose of the comparison: reading a data file may move
        // it, and reading is allowed. The modification time goes down to nanoseconds, so even a
        // rewrite with the same bytes shows.
        std::string description =
            std::to_string(status.st_mode) + " " + std::to_string(status.st_size) + " " +
            std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec);
        // Only regular files are opened. Opening a FIFO without a writer would block the test
        // itself, and a link is not regular in lstat's view, so /dev/zero is never read here.
        if (S_ISREG(status.st_mode)) description += " " + testing::readFile(entry.path());
        entries[entry.path().string()] = description;
    }
    return entries;
}

std::string replaced(std::string text, const std::string& root) {
    // Each search starts again at the front of the text, so the text put in must not hold the mark
    // itself, or the loop would not end. With the root /tmp/x, "<r>/data and <r>/work" becomes
    // "/tmp/x/data and /tmp/x/work" in two turns.
    for (auto at = text.find("<r>"); at != std::string::npos; at = text.find("<r>")) {
        text.replace(at, 3, root);
    }
    for (auto at = text.find("<e>"); at != std::string::npos; at = text.find("<e>")) {
        text.replace(at, 3, ZELTO_BUILD_EXAMPLES);
    }
    return text;
}

// Gives each test a fresh root with a good data folder, which the case then spoils. The TEST_F
// tests at the end of the file share this fixture for its folders only: they have no parameter, so
// neither they nor SetUp and TearDown may call GetParam.
class CheckCommandTest : public ::testing::TestWithParam<CheckCase> {
  protected:
    void SetUp() override {
        root_ = testing::makeTemporaryDirectory();
        // data is the folder the default ZELTO_HOME names, work is the current directory of the
        // run, and home stands in for the user's home folder, so nothing of the real one shows in
        // the report.
        for (const char* folder : {"data", "work", "home"})
            fs::create_directory(root_ + "/" + folder);
        // The report must show this as "vi -n": the blanks around the command are dropped, and the
        // second line must not appear at all. The good cases also need a vi on the PATH of the
        // machine that runs the tests.
        testing::writeFile(root_ + "/data/EDITOR.ZL", "  vi -n  \r\nnot read\r\n");
        testing::writeFile(root_ + "/data/SIGNTURE.ZL", "A. User\r\n");
        testing::writeFile(root_ + "/data/TAGLINES.ZL", "One\r\nTwo\r\nThree\r\n");
    }
    void TearDown() override {
        // A case may have taken every permission from the data folder, and an ordinary user could
        // then not list it to delete what it holds. Permissions are added to a folder that must
        // exist, so a case may empty or spoil data but must not remove or rename it.
        fs::permissions(root_ + "/data", fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root_);
    }

    std::string root_;
};

// The order of the steps matters: open the folders to the run's user, let the case spoil them,
// take the first picture, run, then compare. The checks are EXPECT and not ASSERT, so one failure
// still shows the output, the status and any change to the files.
TEST_P(CheckCommandTest, TellsWhatARunWouldUseAndChangesNothing) {
    const CheckCase& test = GetParam();
    testing::RunOptions options;
    options.arguments = {"--check"};
    // The case with ZELTO_HOME=. relies on this: the report has to give the current directory as
    // the full path <r>/work.
    options.directory = root_ + "/work";
    // The first entry of a name is the one the run sees: the case's come before the defaults.
    for (const std::string& entry : test.environment) {
        options.environment.push_back(replaced(entry, root_));
    }
    // These two are the defaults. They must stay after the loop, or a case could no longer replace
    // them with its own ZELTO_HOME.
    options.environment.push_back("HOME=" + root_ + "/home");
    options.environment.push_back("ZELTO_HOME=" + root_ + "/data");
    // Keeps the settings of the machine out of the expected text, which names /bin/sh as the
    // interpreter. Cases that give COMSPEC or XDG_CONFIG_HOME expect to see their value in the
    // report, so this must take away the inherited value and not the entry given above.
    options.unset = {"XDG_CONFIG_HOME", "COMSPEC"};
    // Root may read every file: an unreadable file needs an ordinary user to be unreadable.
    if (::geteuid() == 0) {
        // The run's user is neither root nor the owner of these folders, so it needs the read and
        // search bits for others on each of them; "" is the root folder itself. This has to happen
        // before the case's own step: done after it, the mode 0 that one case gives to data would
        // be undone and that case would test nothing.
        for (const char* folder : {"", "/data", "/work", "/home"}) {
            ::chmod((root_ + folder).c_str(), 0755);
        }
        // setpriv starts the program under another user and group. Clearing the supplementary
        // groups matters too, as the groups of root could otherwise still open a file that the
        // case means to be closed.
        options.prefix = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    test.arrange(root_);
    // Whatever the data files are, the check looks and ends: a FIFO or a device must not hold it.
    options.timeLimit = std::chrono::seconds(1);
    // Taken after the case's own step, so that only what the program does can make a difference.
    const auto before = snapshotOf(root_);
    const testing::PipedRun run = testing::runPiped(options);
    EXPECT_FALSE(run.killedAtTimeLimit) << "the check did not end";
    // The marks in the expected text are filled in here, as the root's name differs from one test
    // to the next.
    EXPECT_EQ(run.output, replaced(test.output, root_));
    EXPECT_EQ(run.exitStatus, test.status);
    EXPECT_EQ(snapshotOf(root_), before);
}

// Removing a name that is not there is no error for fs::remove, so a mistyped name would leave the
// folder good and show only as a wrong report.
void removeData(const std::string& root, const char* name) {
    fs::remove(root + "/data/" + name);
}

// The marks stay in these shared texts until the test replaces them. The texts hold only while all
// three files are found under data with these very names, so cases that move, remove or refuse a
// file spell the lines out.
const std::string kGoodFiles =
    "Editor file:    <r>/data/EDITOR.ZL\n"
    "Signature file: <r>/data/SIGNTURE.ZL\n"
    "Tagline file:   <r>/data/TAGLINES.ZL\n";
// The words in brackets tell which rule chose the folder; cases that reach it by another rule, or
// name one that does not exist, write their own line.
const std::string kZeltoHome = "Data folder:    <r>/data (ZELTO_HOME names it)\n";
// No case that uses this text sets ZELTO_TEXT, so it holds only while the process is started with
// ZELTO_TEXT=dos by default. Cases that change the text form or the interpreter spell both lines
// out.
const std::string kShellAndForm =
    "Interpreter:    /bin/sh\n"
    "Text form:      dos (ZELTO_TEXT=dos)\n";

// Covers which folder is chosen, files that are missing or closed, and settings that are wrong.
// Even when a run cannot start, the report is expected in full, with "none" or "missing" where
// nothing was found, and the fix for the case comes last.
INSTANTIATE_TEST_SUITE_P(
    Folders, CheckCommandTest,
    ::testing::Values(
        CheckCase{"GoodFolder",
                  [](auto) {},
                  {},
                  kZeltoHome + kGoodFiles + "Editor command: vi -n\n" + kShellAndForm +
                      "Taglines:       3\n"
                      "A run can start.\n",
                  0},
        CheckCase{"UnixFormWhateverTheLocale",
                  [](auto) {},
                  {"ZELTO_TEXT=", "LC_ALL=C"},
                  kZeltoHome + kGoodFiles +
                      "Editor command: vi -n\n"
                      "Interpreter:    /bin/sh\n"
                      "Text form:      unix (the default, whatever the locale; ZELTO_TEXT=dos "
                      "gives the DOS form)\n"
                      "Taglines:       3\n"
                      "A run can start.\n",
                  0},
        CheckCase{"UnknownTextForm",
                  [](auto) {},
                  {"ZELTO_TEXT=latin1"},
                  kZeltoHome + kGoodFiles +
                      "Editor command: vi -n\n"
                      "Interpreter:    /bin/sh\n"
                      "Text form:      ZELTO_TEXT must be dos or unix\n"
                      "Taglines:       3\n"
                      "A run cannot start. To fix:\n"
                      "  set ZELTO_TEXT to dos or unix, or unset it\n",
                  1},
        CheckCase{"ZeltoHomeNamesTheCurrentDirectory",
                  [](const std::string& root) {
                      // Leaves data in place but empty. Were the case's ZELTO_HOME=. not to win
                      // over the default one, the report would therefore show missing files and
                      // the test would fail.
                      for (const char* name : {"EDITOR.ZL", "SIGNTURE.ZL", "TAGLINES.ZL"}) {
                          fs::rename(root + "/data/" + name, root + "/work/" + name);
                      }
                      // The lower-case name must still be found, and the report must show the name
                      // as it is on disk, not the upper-case one it is known by.
                      fs::rename(root + "/work/EDITOR.ZL", root + "/work/editor.zl");
                  },
                  {"ZELTO_HOME=."},
                  "Data folder:    <r>/work (ZELTO_HOME names it)\n"
                  "Editor file:    <r>/work/editor.zl\n"
                  "Signature file: <r>/work/SIGNTURE.ZL\n"
                  "Tagline file:   <r>/work/TAGLINES.ZL\n"
                  "Editor command: vi -n\n" +
                      kShellAndForm +
                      "Taglines:       3\n"
                      "A run can start.\n",
                  0},
        CheckCase{"MissingEditorFile",
                  [](auto root) { removeData(root, "EDITOR.ZL"); },
                  {},
                  kZeltoHome +
                      "Editor file:    missing\n"
                      "Signature file: <r>/data/SIGNTURE.ZL\n"
                      "Tagline file:   <r>/data/TAGLINES.ZL\n"
                      "Editor command: none\n" +
                      kShellAndForm +
                      "Taglines:       3\n"
                      "A run cannot start. To fix:\n"
                      "  put EDITOR.ZL, holding your editor command, in <r>/data\n",
                  1},
        CheckCase{"MissingSignatureFile",
                  [](auto root) { removeData(root, "SIGNTURE.ZL"); },
                  {},
                  kZeltoHome +
                      "Editor file:    <r>/data/EDITOR.ZL\n"
                      "Signature file: missing\n"
                      "Tagline file:   <r>/data/TAGLINES.ZL\n"
                      "Editor command: vi -n\n" +
                      kShellAndForm +
                      "Taglines:       3\n"
                      "A run cannot start. To fix:\n"
                      "  put SIGNTURE.ZL, holding your signature (it may be empty), in "
                      "<r>/data\n",
                  1},
        CheckCase{"MissingTaglineFile",
                  [](auto root) { removeData(root, "TAGLINES.ZL"); },
                  {},
                  kZeltoHome +
                      "Editor file:    <r>/data/EDITOR.ZL\n"
                      "Signature file: <r>/data/SIGNTURE.ZL\n"
                      "Tagline file:   missing\n"
                      "Editor command: vi -n\n" +
                      kShellAndForm +
                      "Taglines:       none\n"
                      "A run cannot start. To fix:\n"
                      "  put TAGLINES.ZL, one tagline per line, in <r>/data\n",
                  1},
        CheckCase{"UnreadableTaglineFile",
                  [](auto root) { ::chmod((root + "/data/TAGLINES.ZL").c_str(), 0); },
                  {},
                  kZeltoHome +
                      "Editor file:    <r>/data/EDITOR.ZL\n"
                      "Signature file: <r>/data/SIGNTURE.ZL\n"
                      "Tagline file:   <r>/data/TAGLINES.ZL (Path/File access error)\n"
                      "Editor command: vi -n\n" +
                      kShellAndForm +
                      "Taglines:       none\n"
                      "A run cannot start. To fix:\n"
                      "  make <r>/data/TAGLINES.ZL a file you can read\n",
                  1},
        CheckCase{"EmptyEditorFile",
                  [](auto root) { testing::writeFile(root + "/data/EDITOR.ZL", "   "); },
                  {},
                  kZeltoHome + kGoodFiles + "Editor command: none (Input past end of file)\n" +
                      kShellAndForm +
                      "Taglines:       3\n"
                      "A run cannot start. To fix:\n"
                      "  write your editor command on the first line of <r>/data/EDITOR.ZL\n",
                  1},
        // No byte of a data file reaches the terminal as a control, and none may reach the
        // interpreter.
        CheckCase{"EditorCommandWithControls",
                  [](auto root) {
                      // The expected report shows each control in a visible form: ESC (0x1B) as
                      // ^[, so that ESC [ 2 J reads ^[[2J, DEL (0x7F) as ^?, and the byte 0x9B as
                      // the four characters \x9B.
                      testing::writeFile(root + "/data/EDITOR.ZL", "vi\x1b[2J\x7f\x9b\r\n");
                  },
                  {},
                  kZeltoHome + kGoodFiles + "Editor command: vi^[[2J^?\\x9B\n" + kShellAndForm +
                      "Taglines:       3\n"
                      "A run cannot start. To fix:\n"
                      "  remove the control bytes from the command in <r>/data/EDITOR.ZL\n",
                  1},
        CheckCase{"InterpreterThatCannotRun",
                  [](auto) {},
                  {"COMSPEC=<r>/no-shell"},
                  kZeltoHome + kGoodFiles +
                      "Editor command: vi -n\n"
                      "Interpreter:    <r>/no-shell (cannot be run)\n"
                      "Text form:      dos (ZELTO_TEXT=dos)\n"
                      "Taglines:       3\n"
                      "A run cannot start. To fix:\n"
                      "  set COMSPEC to a command interpreter such as /bin/sh, or remove it\n",
                  1},
        CheckCase{
            "MissingFolder",
            [](auto) {},
            {"ZELTO_HOME=<r>/none"},
            "Data folder:    <r>/none (ZELTO_HOME names it; it does not exist)\n"
            "Editor file:    missing\n"
            "Signature file: missing\n"
            "Tagline file:   missing\n"
            "Editor command: none\n" +
                kShellAndForm +
                "Taglines:       none\n"
                "A run cannot start. To fix:\n"
                "  run zelto --init, which creates <r>/none and copies the examples of <e> into "
                "it\n",
            1},
        // The suggested command names the very folder, and shows no control.
        CheckCase{
            "MissingFolderWithControlsInItsName",
            [](auto) {},
            {"ZELTO_HOME=<r>/new\x1b[2J"},
            "Data folder:    <r>/new^[[2J (ZELTO_HOME names it; it does not exist)\n"
            "Editor file:    missing\n"
            "Signature file: missing\n"
            "Tagline file:   missing\n"
            "Editor command: none\n" +
                kShellAndForm +
                "Taglines:       none\n"
                "A run cannot start. To fix:\n"
                "  run zelto --init, which creates <r>/new^[[2J and copies the examples of <e> "
                "into it\n",
            1},
        CheckCase{"DotConfigWhenNothingElseApplies",
                  [](auto) {},
                  {"ZELTO_HOME="},
                  "Data folder:    <r>/home/.config/zelto (~/.config/zelto: neither ZELTO_HOME "
                  "nor XDG_CONFIG_HOME is set; it does not exist)\n"
                  "Editor file:    missing\n"
                  "Signature file: missing\n"
                  "Tagline file:   missing\n"
                  "Editor command: none\n" +
                      kShellAndForm +
                      "Taglines:       none\n"
                      "A run cannot start. To fix:\n"
                      "  run zelto --init, which creates <r>/home/.config/zelto and copies the "
                      "examples of <e> into it\n",
                  1},
        CheckCase{"RelativeXdgConfigHomeIsIgnored",
                  [](auto) {},
                  {"ZELTO_HOME=", "XDG_CONFIG_HOME=conf"},
                  "Data folder:    <r>/home/.config/zelto (~/.config/zelto: ZELTO_HOME is not "
                  "set and XDG_CONFIG_HOME=conf is ignored, as it is not an absolute path; it "
                  "does not exist)\n"
                  "Editor file:    missing\n"
                  "Signature file: missing\n"
                  "Tagline file:   missing\n"
                  "Editor command: none\n" +
                      kShellAndForm +
                      "Taglines:       none\n"
                      "A run cannot start. To fix:\n"
                      "  run zelto --init, which creates <r>/home/.config/zelto and copies the "
                      "examples of <e> into it\n",
                  1}),
    [](const auto& test) { return test.param.label; });

// The old file has to go first: mkfifo and the making of a link or a folder do not replace an
// existing name. The maker is given the full path of the name that is now free.
void replaceData(const std::string& root, const char* name,
                 const std::function<void(const std::string& path)>& make) {
    removeData(root, name);
    make(root + "/data/" + name);
}

// A good folder but for one data file: its line in the report, the taglines' line and the fix.
CheckCase fileCase(std::string label, std::function<void(const std::string& root)> arrange,
                   const std::string& fileLines, const std::string& taglines,
                   const std::string& fix) {
    // The closing sentence and the exit status both hang on whether a fix is given, so a case
    // cannot ask for "A run can start." together with status 1. An empty fix means a good folder.
    return CheckCase{
        std::move(label),
        std::move(arrange),
        {},
        kZeltoHome + fileLines + "Editor command: vi -n\n" + kShellAndForm +
            "Taglines:       " + taglines + "\n" +
            (fix.empty() ? "A run can start.\n" : "A run cannot start. To fix:\n  " + fix + "\n"),
        fix.empty() ? 0 : 1};
}

const std::string kEditorAndSignature =
    "Editor file:    <r>/data/EDITOR.ZL\n"
    "Signature file: <r>/data/SIGNTURE.ZL\n";

// The check reads a data file only when it is a regular file, and never waits for one: a run
// would wait for ever on a FIFO without a writer and read a link to /dev/zero without end. A
// line that the line read cannot take is named with its number.
INSTANTIATE_TEST_SUITE_P(
    FilesARunCannotRead, CheckCommandTest,
    ::testing::Values(
        fileCase(
            "TaglineFileIsAFifo",
            [](auto root) {
                // The mode asks for read permission for everyone, so that the report is about the
                // kind of the file and not about access to it.
                replaceData(root, "TAGLINES.ZL", [](auto path) { ::mkfifo(path.c_str(), 0644); });
            },
            kEditorAndSignature + "Tagline file:   <r>/data/TAGLINES.ZL (a FIFO)\n", "none",
            "make <r>/data/TAGLINES.ZL a regular file"),
        fileCase(
            "TaglineFileLinksToDevZero",
            [](auto root) {
                // The report must say "a device", so the check has to follow the link to learn the
                // kind, while the expected path stays that of the link.
                replaceData(root, "TAGLINES.ZL",
                            [](auto path) { fs::create_symlink("/dev/zero", path); });
            },
            kEditorAndSignature + "Tagline file:   <r>/data/TAGLINES.ZL (a device)\n", "none",
            "make <r>/data/TAGLINES.ZL a regular file"),
        fileCase(
            "TaglineFileIsADirectory",
            [](auto root) {
                replaceData(root, "TAGLINES.ZL", [](auto path) { fs::create_directory(path); });
            },
            kEditorAndSignature + "Tagline file:   <r>/data/TAGLINES.ZL (a directory)\n", "none",
            "make <r>/data/TAGLINES.ZL a regular file"),
        // Neither missing nor a file: the host cannot follow the link.
        fileCase(
            "TaglineFileIsALinkLoop",
            [](auto root) {
                // The target is relative and is looked up in the link's own folder, so the link
                // leads back to itself. The fix therefore differs from that of a missing file: it
                // asks for a file that can be read, not for one to be put there.
                replaceData(root, "TAGLINES.ZL",
                            [](auto path) { fs::create_symlink("TAGLINES.ZL", path); });
            },
            kEditorAndSignature + "Tagline file:   <r>/data/TAGLINES.ZL (File not found)\n", "none",
            "make <r>/data/TAGLINES.ZL a file you can read"),
        fileCase(
            "SignatureFileIsAFifo",
            [](auto root) {
                // The taglines are still expected to be counted as 3: one file that cannot be read
                // must not end the look at the others.
                replaceData(root, "SIGNTURE.ZL", [](auto path) { ::mkfifo(path.c_str(), 0644); });
            },
            "Editor file:    <r>/data/EDITOR.ZL\n"
            "Signature file: <r>/data/SIGNTURE.ZL (a FIFO)\n"
            "Tagline file:   <r>/data/TAGLINES.ZL\n",
            "3", "make <r>/data/SIGNTURE.ZL a regular file"),
        CheckCase{"FolderThatCannotBeSearched",
                  [](auto root) { ::chmod((root + "/data").c_str(), 0); },
                  {},
                  "Data folder:    <r>/data (ZELTO_HOME names it; it cannot be searched)\n"
                  "Editor file:    not known (Path/File access error)\n"
                  "Signature file: not known (Path/File access error)\n"
                  "Tagline file:   not known (Path/File access error)\n"
                  "Editor command: none\n" +
                      kShellAndForm +
                      "Taglines:       none\n"
                      "A run cannot start. To fix:\n"
                      "  make <r>/data a folder you can search\n",
                  1},
        CheckCase{"SignatureLineTooLong",
                  [](auto root) {
                      testing::writeFile(root + "/data/SIGNTURE.ZL",
                                         "-- \r\n" + std::string(32768, 's') + "\r\nend\r\n");
                  },
                  {},
                  kZeltoHome + kGoodFiles +
                      "Editor command: vi -n\n"
                      "Signature:      line 2 is too long\n" +
                      kShellAndForm +
                      "Taglines:       3\n"
                      "A run cannot start. To fix:\n"
                      "  shorten line 2 of <r>/data/SIGNTURE.ZL: a run fails on it with "
                      "\"Illegal function call\"\n",
                  1},
        fileCase(
            "SignatureLineOfTheLongestLength",
            [](auto root) {
                // The file ends without a line end, so this also expects a last line to count when
                // the file simply stops after it.
                testing::writeFile(root + "/data/SIGNTURE.ZL", std::string(32767, 's'));
            },
            kGoodFiles, "3", ""),
        fileCase(
            "TaglineLineTooLong",
            [](auto root) {
                // Two good lines come first, yet the count is expected to be "none" and not 2: a
                // line that cannot be read spoils the whole count.
                testing::writeFile(root + "/data/TAGLINES.ZL",
                                   "One\r\nTwo\r\n" + std::string(32768, 't') + "\r\n");
            },
            kGoodFiles, "none (line 3 is too long)",
            "shorten line 3 of <r>/data/TAGLINES.ZL: a run fails on it with \"Illegal "
            "function call\"")),
    [](const auto& test) { return test.param.label; });

// A good folder whose editor file holds the command (written as given, <r> for the root) and
// the environment: what the check says of the command, and the fix, if any.
CheckCase commandCase(std::string label, std::string command, std::vector<std::string> environment,
                      std::string shownCommand, std::string fix) {
    // The command is used twice in different forms: as written into the editor file when the test
    // runs, and as the report shows it. The two differ when the check adds something, such as
    // "(empty)" or the note of a byte-order mark.
    return CheckCase{
        std::move(label),
        [command](const std::string& root) {
            // The lambda runs long after commandCase has returned, so it holds its own copy of the
            // command; a reference would dangle. The root is filled in only here, as it does not
            // exist while the table is built.
            testing::writeFile(root + "/data/EDITOR.ZL", replaced(command, root));
        },
        std::move(environment),
        kZeltoHome + kGoodFiles + "Editor command: " + shownCommand + "\n" + kShellAndForm +
            "Taglines:       3\n" +
            (fix.empty() ? "A run can start.\n" : "A run cannot start. To fix:\n  " + fix + "\n"),
        fix.empty() ? 0 : 1};
}

// Begins with the colon because it follows a reason that may end in two ways, with or without
// "(through $EDITOR)" or its like.
const std::string kRealEditor = ": name your real editor in <r>/data/EDITOR.ZL, such as vi or nano";

// The check is expected to find the program that the command would really start. In "TERM=vt100
// exec vimm" it passes over the assignment and exec and looks for vimm; ~ becomes <r>/home. In
// ${VISUAL:-${EDITOR:-vi}} with VISUAL=vi and EDITOR=zelto the value is vi, so naming ZELTO in
// EDITOR does no harm there. A command that opens with a shell keyword draws no complaint. These
// cases need a machine without a vimm on its PATH.
INSTANTIATE_TEST_SUITE_P(
    EditorCommands, CheckCommandTest,
    ::testing::Values(
        commandCase("EmptyCommandWouldRunTheMessage", "\"\"\r\n", {}, "(empty)",
                    "write your editor command in <r>/data/EDITOR.ZL: an empty one would run the "
                    "message file itself"),
        commandCase("NoProgramOnPath", "vimm -n\r\n", {}, "vimm -n",
                    "vimm is no program on PATH: name your editor in <r>/data/EDITOR.ZL, such as "
                    "vi or nano"),
        commandCase("AbsolutePathOfNoProgram", "<r>/bin/vi\r\n", {}, "<r>/bin/vi",
                    "<r>/bin/vi is no program that can be run: name your editor in "
                    "<r>/data/EDITOR.ZL, such as vi or nano"),
        commandCase("AbsolutePathOfAProgram", "/bin/sh -c vi\r\n", {}, "/bin/sh -c vi", ""),
        commandCase("ProgramInTheHomeFolder", "~/bin/vimm\r\n", {}, "~/bin/vimm",
                    "<r>/home/bin/vimm is no program that can be run: name your editor in "
                    "<r>/data/EDITOR.ZL, such as vi or nano"),
        commandCase("ShellKeywordFirst", "if true; then vi; fi\r\n", {}, "if true; then vi; fi",
                    ""),
        commandCase("AssignmentAndExecBeforeTheProgram", "TERM=vt100 exec vimm\r\n", {},
                    "TERM=vt100 exec vimm",
                    "vimm is no program on PATH: name your editor in <r>/data/EDITOR.ZL, such as "
                    "vi or nano"),
        commandCase("ZeltoByName", "zelto\r\n", {}, "zelto",
                    "the command runs ZELTO itself" + kRealEditor),
        commandCase("ZeltoByPath", ZELTO_BINARY "\r\n", {}, ZELTO_BINARY,
                    "the command runs ZELTO itself" + kRealEditor),
        commandCase("ZeltoThroughEditor", "${VISUAL:-${EDITOR:-vi}}\r\n",
                    {"VISUAL=", "EDITOR=/usr/local/bin/zelto"}, "${VISUAL:-${EDITOR:-vi}}",
                    "the command runs ZELTO itself (through $EDITOR)" + kRealEditor),
        commandCase("ZeltoThroughVisual", "exec \"$VISUAL\" -f\r\n", {"VISUAL=zelto --x"},
                    "exec \"$VISUAL\" -f",
                    "the command runs ZELTO itself (through $VISUAL)" + kRealEditor),
        commandCase("VisualBeforeEditorNamingZelto", "${VISUAL:-${EDITOR:-vi}}\r\n",
                    {"VISUAL=vi", "EDITOR=zelto"}, "${VISUAL:-${EDITOR:-vi}}", ""),
        commandCase("DefaultWhenNeitherIsSet", "${VISUAL:-${EDITOR:-vimm}}\r\n",
                    {"VISUAL=", "EDITOR="}, "${VISUAL:-${EDITOR:-vimm}}",
                    "vimm is no program on PATH: name your editor in <r>/data/EDITOR.ZL, such as "
                    "vi or nano"),
        commandCase("UnsetVariableNamesNoProgram", "$EDITOR\r\n", {"EDITOR="}, "$EDITOR",
                    "the command names no program ($EDITOR is not set): write your editor command "
                    "in <r>/data/EDITOR.ZL"),
        // In the DOS form the mark is part of the command the interpreter gets.
        commandCase("ByteOrderMark", "\xEF\xBB\xBFvi\r\n", {}, "(a byte-order mark) vi",
                    "remove the byte-order mark before the command in <r>/data/EDITOR.ZL")),
    [](const auto& test) { return test.param.label; });

// Texts of the environment with terminal controls in them: whatever --check and --help print
// of them, no byte of the output is a control but the line ends.
struct ControlCase {
    std::string label;
    std::vector<std::string> environment;  // <r> stands for the root
};

void PrintTo(const ControlCase& test, std::ostream* out) {
    *out << test.label;
}

// The first terminal control in the text other than a line end, as its offset; none: npos.
std::size_t firstControl(const std::string& text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Where char is signed, a byte such as 0xC2 is negative and would pass the test for being
        // below 0x20; unsigned, it is 194.
        const auto byte = static_cast<unsigned char>(text[at]);
        const bool c1 = byte == 0xC2 && at + 1 < text.size() &&
                        static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[at + 1]) <= 0x9F;
        // Tab and carriage return count as controls here; the line feed alone is let through.
        if ((byte < 0x20 && byte != '\n') || byte == 0x7F || c1) return at;
    }
    return std::string::npos;
}

// Apart from the other fixture because its parameter is of another type. It makes only the root;
// the test itself fills the data folder.
class CheckShowsNoControlTest : public ::testing::TestWithParam<ControlCase> {
  protected:
    void SetUp() override { root_ = testing::makeTemporaryDirectory(); }
    void TearDown() override { fs::remove_all(root_); }

    std::string root_;
};

TEST_P(CheckShowsNoControlTest, PrintsTheEnvironmentsTextsWithoutTheirControls) {
    // The literal is split after each \x9b because a hexadecimal escape takes in every hexadecimal
    // digit that follows: "\x9b2J" would be read as the single escape 9b2, which does not fit in a
    // char. The compiler joins the pieces again.
    const std::string crafted =
        "\x1b[2J\x1b]0;t\x07\x9b"
        "2J\xc2\x9b"
        "2J\x7f";
    fs::create_directory(root_ + "/data");
    // Naming the variable here is what brings the text of EDITOR into the report in the case that
    // sets it.
    testing::writeFile(root_ + "/data/EDITOR.ZL", "$EDITOR\n");
    testing::writeFile(root_ + "/data/SIGNTURE.ZL", "");
    testing::writeFile(root_ + "/data/TAGLINES.ZL", "One\n");
    for (const char* command : {"--check", "--help"}) {
        testing::RunOptions options;
        options.arguments = {command};
        options.directory = root_;
        // The first entry of a name is the one the run sees: the case's come first.
        for (std::string entry : GetParam().environment) {
            // This mark is filled in before the root's, and the crafted text holds neither mark,
            // so both loops end. The entry is a copy, as it is changed in place and the case
            // serves both commands.
            for (auto at = entry.find("<c>"); at != std::string::npos; at = entry.find("<c>")) {
                entry.replace(at, 3, crafted);
            }
            options.environment.push_back(replaced(entry, root_));
        }
        options.environment.push_back("ZELTO_HOME=" + root_ + "/data");
        options.timeLimit = std::chrono::seconds(1);
        const testing::PipedRun run = testing::runPiped(options);
        EXPECT_FALSE(run.killedAtTimeLimit) << command;
        // An empty output would hold no control either and would pass the check below without
        // having shown anything.
        EXPECT_NE(run.output, "") << command;
        const std::size_t control = firstControl(run.output);
        EXPECT_EQ(control, std::string::npos)
            << command << " printed a control at byte " << control << ":\n"
            << run.output;
    }
}

// <c> stands for the crafted bytes: a clear, a title, a CSI in both C1 forms and a DEL.
INSTANTIATE_TEST_SUITE_P(
    Environments, CheckShowsNoControlTest,
    ::testing::Values(ControlCase{"LocaleNames", {"LC_ALL=C.UTF-8<c>", "LC_CTYPE=<c>", "LANG=<c>"}},
                      ControlCase{"MissingDataFolder", {"ZELTO_HOME=<r>/data<c>"}},
                      ControlCase{"HomeFolder",
                                  {"ZELTO_HOME=", "XDG_CONFIG_HOME=", "HOME=<r>/<c>"}},
                      ControlCase{"RelativeXdgConfigHome", {"ZELTO_HOME=", "XDG_CONFIG_HOME=<c>"}},
                      ControlCase{"Interpreter", {"COMSPEC=/bin/<c>"}},
                      ControlCase{"EditorProgram", {"EDITOR=vi<c>"}},
                      ControlCase{"TextForm", {"ZELTO_TEXT=<c>"}}),
    [](const auto& test) { return test.param.label; });

// A tagline file whose lines a run offers other than its writer may expect: advice, and a run
// can still start.
TEST_F(CheckCommandTest, NotesLongEmptyRepeatedAndBrokenTaglines) {
    std::string lines;
    // Each line is 61 letters and a digit, 62 characters, so all seven are too long. Their first
    // 60 characters are the same, but the digit makes the whole lines differ, and the report must
    // not call them repeated: whole lines are compared, not what is left after the cut.
    for (int line = 1; line <= 7; ++line)
        lines += std::string(61, 'a') + std::to_string(line) + "\n";
    lines += "\n";                  // 8
    lines += "One\n";               // 9
    lines += "One  \n";             // 10: trailing blanks are not compared
    // In UTF-8, 0xE9 opens a character of three bytes, but a line end follows it here, so the line
    // is not valid UTF-8.
    lines += "Caf\xE9\n";           // 11: code page 437
    lines += std::string(60, 'b');  // 12: 60 characters are not cut
    lines += "\n   \n";             // 13: blanks only
    testing::writeFile(root_ + "/data/TAGLINES.ZL", lines);
    testing::RunOptions options;
    options.arguments = {"--check"};
    options.directory = root_ + "/work";
    // The note on text that is not valid UTF-8 belongs to the Unix form, so this form is asked for
    // by name.
    options.environment = {"ZELTO_HOME=" + root_ + "/data", "ZELTO_TEXT=unix"};
    options.unset = {"COMSPEC"};
    const auto before = snapshotOf(root_);
    const testing::PipedRun run = testing::runPiped(options);
    // Only the part about the taglines is compared. If the word is missing, find gives npos and
    // substr throws, which GoogleTest reports as a failure.
    const std::string report = run.output.substr(run.output.find("Taglines:"));
    EXPECT_EQ(report,
              "Taglines:       13\n"
              "  7 longer than 60 characters, cut when offered: lines 1, 2, 3, 4, 5, ...\n"
              "  2 empty: lines 8, 13\n"
              "  1 repeated: line 10\n"
              "  1 not valid UTF-8, read as code page 437: line 11\n"
              "A run can start.\n");
    // Notes on taglines are advice only: unlike the faults in the tables above, they leave the
    // status at 0.
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(snapshotOf(root_), before);
}

// A fortune file put in place of the tagline file: its "%" lines are no repeated taglines, and
// the report says how to take its records in.
TEST_F(CheckCommandTest, FortuneFileIsToldAndHowToTakeItIn) {
    testing::writeFile(root_ + "/data/TAGLINES.ZL", "One\n%\nTwo\nlines\n%\nThree\n%\n");
    testing::RunOptions options;
    options.arguments = {"--check"};
    options.directory = root_ + "/work";
    options.environment = {"ZELTO_HOME=" + root_ + "/data", "ZELTO_TEXT=unix"};
    options.unset = {"COMSPEC"};
    const testing::PipedRun run = testing::runPiped(options);
    const std::string report = run.output.substr(run.output.find("Taglines:"));
    EXPECT_EQ(report,
              "Taglines:       7\n"
              "  3 \"%\" lines between records: lines 2, 5, 7\n"
              "  it is a fortune file: move it aside and take its records in with zelto --collect "
              "FILE\n"
              "A run can start.\n");
    EXPECT_EQ(run.exitStatus, 0);
}

}  // namespace
}  // namespace zelto
