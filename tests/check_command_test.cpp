// `zelto --check`: what a run would use, what keeps it from starting, and that looking changes
// nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/zelto_process.h"

namespace zelto {
namespace {

namespace fs = std::filesystem;

// One run of the command: how the good folder is changed first, what the environment adds, and the
// exact report and exit status expected.
struct CheckCase {
    std::string label;
    // Changes the good data folder <r>/data (the test's root is given).
    std::function<void(const std::string& root)> arrange;
    std::vector<std::string> environment;  // <r> stands for the root
    std::string output;                    // <r> stands for the root
    int status;
};

void PrintTo(const CheckCase& test, std::ostream* out) {
    *out << test.label;
}

// Every entry below the folder: its kind, permissions, size, modification time and bytes.
std::map<std::string, std::string> snapshotOf(const std::string& folder) {
    // Keyed by path, so two snapshots compare equal whatever order the directory is walked in.
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // lstat describes a symbolic link itself and not its target, so a replaced link would show
        // as a change.
        struct stat status {};
        ::lstat(entry.path().c_str(), &status);
        // The mode holds both the kind of entry and its permissions. The time goes down to
        // nanoseconds, so that a file rewritten with the same bytes still differs. Access time is
        // left out, because reading a file may change it.
        std::string description =
            std::to_string(status.st_mode) + " " + std::to_string(status.st_size) + " " +
            std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec);
        if (S_ISREG(status.st_mode)) description += " " + testing::readFile(entry.path());
        entries[entry.path().string()] = description;
    }
    return entries;
}

std::string replaced(std::string text, const std::string& root) {
    // Each search starts again from the beginning, so the root must not itself contain "<r>" or
    // the loop would not end. With the root /tmp/x, "<r>/data" becomes "/tmp/x/data".
    for (auto at = text.find("<r>"); at != std::string::npos; at = text.find("<r>")) {
        text.replace(at, 3, root);
    }
    return text;
}

class CheckCommandTest : public ::testing::TestWithParam<CheckCase> {
  protected:
    void SetUp() override {
        root_ = testing::makeTemporaryDirectory();
        // The run starts in work and has home as its HOME. Nothing is put into home, so
        // ~/.config/zelto does not exist there.
        for (const char* folder : {"data", "work", "home"})
            fs::create_directory(root_ + "/" + folder);
        // The blanks around the command and the second line are there to be ignored: the report is
        // expected to say "vi -n".
        testing::writeFile(root_ + "/data/EDITOR.ZL", "  vi -n  \r\nnot read\r\n");
        testing::writeFile(root_ + "/data/SIGNTURE.ZL", "A. User\r\n");
        // The empty last line counts as a tagline, which is why the reports say 3.
        testing::writeFile(root_ + "/data/TAGLINES.ZL", "One\r\nTwo\r\n\r\n");
    }
    void TearDown() override {
        // Deleting the files in data needs write and search permission on the folder, so the
        // owner's rights are added back first. This call throws if data is gone: a case may change
        // what is in the folder but must leave the folder itself.
        fs::permissions(root_ + "/data", fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root_);
    }

    // A fresh folder for each case, made in SetUp and removed in TearDown; it is also what <r>
    // stands for.
    std::string root_;
};

// The changes to the folder come first, then the snapshot, then the run, then a second snapshot
// that must equal the first.
TEST_P(CheckCommandTest, TellsWhatARunWouldUseAndChangesNothing) {
    const CheckCase& test = GetParam();
    test.arrange(root_);
    testing::RunOptions options;
    options.arguments = {"--check"};
    // A relative ZELTO_HOME is resolved against this folder, so "." has to be reported as
    // <r>/work.
    options.directory = root_ + "/work";
    // The first entry of a name is the one the run sees: the case's come before the defaults.
    for (const std::string& entry : test.environment) {
        options.environment.push_back(replaced(entry, root_));
    }
    options.environment.push_back("HOME=" + root_ + "/home");
    options.environment.push_back("ZELTO_HOME=" + root_ + "/data");
    // Values from the tester's own environment would change the reports: XDG_CONFIG_HOME the
    // choice of the data folder, COMSPEC the interpreter. A case that sets COMSPEC itself relies
    // on its entry still reaching the run.
    options.unset = {"XDG_CONFIG_HOME", "COMSPEC"};
    // Root may read every file: an unreadable file needs an ordinary user to be unreadable.
    if (::geteuid() == 0) {
        // The run is about to change to another user, who needs search permission on each of these
        // folders to reach the files and read permission to list them.
        for (const char* folder : {"", "/data", "/work", "/home"}) {
            ::chmod((root_ + folder).c_str(), 0755);
        }
        // The supplementary groups are cleared too, as the run could otherwise keep access to
        // files through one of root's groups.
        options.prefix = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    // Taken only after the chmod calls above: permissions are part of the snapshot, so an earlier
    // one would blame the run for changes that the test made.
    const auto before = snapshotOf(root_);
    const testing::PipedRun run = testing::runPiped(options);
    // The whole report is compared, so wording, spacing and the order of the lines are all fixed
    // by the cases.
    EXPECT_EQ(run.output, replaced(test.output, root_));
    EXPECT_EQ(run.exitStatus, test.status);
    EXPECT_EQ(snapshotOf(root_), before);
}

void removeData(const std::string& root, const char* name) {
    fs::remove(root + "/data/" + name);
}

// The three file lines for cases that leave the files in place under data. A file that is present
// but holds no command is still listed this way.
const std::string kGoodFiles =
    "Editor file:    <r>/data/EDITOR.ZL\n"
    "Signature file: <r>/data/SIGNTURE.ZL\n"
    "Tagline file:   <r>/data/TAGLINES.ZL\n";
const std::string kZeltoHome = "Data folder:    <r>/data (ZELTO_HOME names it)\n";
// For cases that set neither COMSPEC nor ZELTO_TEXT; the others spell out these two lines
// themselves.
const std::string kShellAndForm =
    "Interpreter:    /bin/sh\n"
    "Text form:      dos (ZELTO_TEXT=dos)\n";

// Status 0 goes with "A run can start." and status 1 with a list of fixes. A problem does not cut
// the report short: without EDITOR.ZL the interpreter, text form and taglines are still told.
// Problems with one cause get one fix, so a missing folder leads to a single line about creating
// and filling it, not to three about its files. An empty ZELTO_HOME counts as not set, which sends
// the search on to ~/.config/zelto.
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
        CheckCase{"UnixFormFromTheLocale",
                  [](auto) {},
                  {"ZELTO_TEXT=", "LC_ALL=C.UTF-8"},
                  kZeltoHome + kGoodFiles +
                      "Editor command: vi -n\n"
                      "Interpreter:    /bin/sh\n"
                      "Text form:      unix (the locale's character set is UTF-8)\n"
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
                      // With the files moved to work and data left empty, the report can be right
                      // only if "." was resolved from the directory of the run.
                      for (const char* name : {"EDITOR.ZL", "SIGNTURE.ZL", "TAGLINES.ZL"}) {
                          fs::rename(root + "/data/" + name, root + "/work/" + name);
                      }
                      // The file is to be found although its name is in small letters, and
                      // reported with the name it has on disk.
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
        // No byte of a data file reaches the terminal as a control.
        CheckCase{"EditorCommandWithControls",
                  [](auto root) {
                      // ESC is shown as ^[ and 0x7F as ^?, while 0x9B becomes the four characters
                      // \x9B. The "[2J" after ESC is plain text and stays, but without a real ESC
                      // before it the terminal does not take it as a command.
                      testing::writeFile(root + "/data/EDITOR.ZL", "vi\x1b[2J\x7f\x9b\r\n");
                  },
                  {},
                  kZeltoHome + kGoodFiles + "Editor command: vi^[[2J^?\\x9B\n" + kShellAndForm +
                      "Taglines:       3\n"
                      "A run can start.\n",
                  0},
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
        CheckCase{"MissingFolder",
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
                      "  create <r>/none and put EDITOR.ZL, SIGNTURE.ZL and TAGLINES.ZL in it\n",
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
                      "  create <r>/home/.config/zelto and put EDITOR.ZL, SIGNTURE.ZL and "
                      "TAGLINES.ZL in it\n",
                  1}),
    [](const auto& test) { return test.param.label; });

}  // namespace
}  // namespace zelto
