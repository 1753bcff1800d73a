/*
 * Checks how a typed name becomes a host path, a DOS name, a device and a flag for an existing
 * entry, and which failure a bad name gives. The fixture makes an empty directory, enters it and
 * puts its path into expectations through placeholders. Tables of cases then run through
 * resolveFileName, or through outcomeOf where the failure text matters. The process's working
 * directory is shared state that relative names depend on, so a test that moves or removes it must
 * still let TearDown go back. The last tests cover removed folders and a directory that cannot be
 * listed.
 */
#include "files/file_names.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <string>

#include "base/failure.h"
#include "files/data_folder.h"
#include "files/file_channels.h"
#include "files/text_input_file.h"
#include "support/file_fixture.h"

namespace zelto {
namespace {

namespace fs = std::filesystem;
using testing::dosFormOf;
using testing::failureTextOf;
using testing::outcomeOf;

const std::string kBadFileName = "64 Bad file name";
const std::string kDeviceUnavailable = "68 Device unavailable";
const std::string kPathNotFound = "76 Path not found";
const std::string kFileNotFound = "53 File not found";

// Runs each test in a fresh directory <root>/work, its working directory.
class FileNamesTest : public ::testing::Test {
  protected:
    // The old working directory is saved before enter() changes it. The random number in the
    // root's name keeps test processes running at the same time out of each other's files.
    void SetUp() override {
        previous_ = fs::current_path();
        std::random_device random;
        root_ = fs::temp_directory_path() / ("zelto-names-" + std::to_string(random()));
        enter(root_ / "work");
    }
    // The process leaves the tree before it is deleted; otherwise the next SetUp would ask for a
    // working directory that no longer exists. The root gets its owner permissions back first,
    // since deleting its entries needs them.
    void TearDown() override {
        fs::current_path(previous_);
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root_);
    }

    // Keeps work_ and the process's working directory in step, so expand() and touch() follow when
    // a test enters a deeper directory. Missing parents are created too, which is how the root
    // itself comes to exist.
    void enter(const fs::path& directory) {
        fs::create_directories(directory);
        work_ = directory.string();
        fs::current_path(directory);
    }
    // The temporary stream closes at once and leaves an empty file. The parent directory must
    // exist already: a failed open is not reported here.
    void touch(const std::string& relative) { std::ofstream(fs::path(work_) / relative); }

    // Replaces <w> with the working directory's host path and <W> with its DOS form, <p> and
    // <P> the same for its parent.
    std::string expand(std::string text) const {
        const std::string parent = fs::path(work_).parent_path().string();
        for (auto [mark, value] : {std::pair{"<w>", work_}, std::pair{"<W>", dosFormOf(work_)},
                                   std::pair{"<p>", parent}, std::pair{"<P>", dosFormOf(parent)}}) {
            // Each search starts again at the front, so the loop ends only because no value
            // contains its own mark. Each mark is three characters long, which is the 3 in
            // replace().
            for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
                text.replace(at, 3, value);
            }
        }
        return text;
    }

    fs::path previous_;
    fs::path root_;
    std::string work_;
};

struct NameCase {
    std::string typed;
    std::string dosName;
    std::string hostPath;
};

const NameCase kNameCases[] = {
    {"msg.txt", "<W>\\MSG.TXT", "<w>/msg.txt"},
    {"MSG.TXT OTHER", "<W>\\MSG.TXT", "<w>/MSG.TXT"},
    {"MSG OTHER", "<W>\\MSG OTHE.R", "<w>/MSG OTHE.R"},
    {"abcdefghi", "<W>\\ABCDEFGH.I", "<w>/abcdefgh.i"},
    {"abcdefgh.text", "<W>\\ABCDEFGH.TEX", "<w>/abcdefgh.tex"},
    {"AbcdefGHIj", "<W>\\ABCDEFGH.IJ", "<w>/AbcdefGH.Ij"},
    {"msg.txt  ", "<W>\\MSG.TXT", "<w>/msg.txt"},
    {"msg  ", "<W>\\MSG", "<w>/msg"},
    {"msg.", "<W>\\MSG", "<w>/msg"},
    {"caf\xe9.txt", "<W>\\CAF\xe9.TXT", "<w>/caf\xe9.txt"},
    {"a\x7f", "<W>\\A\x7f", "<w>/a\x7f"},
    {"c:msg", "<W>\\MSG", "<w>/msg"},
    {"./nothing/../msg", "<W>\\MSG", "<w>/msg"},
    {"..\\msg", "<P>\\MSG", "<p>/msg"},
    {"../work/.", "<W>", "<w>"},
    {"<w>/msg", "<W>\\MSG", "<w>/msg"},
    {"c:<w>//msg", "<W>\\MSG", "<w>/msg"},
    {"C:\\msg.txt", "C:\\MSG.TXT", "/msg.txt"},
    {"*/../msg", "<W>\\MSG", "<w>/msg"},
};

// The working directory is still empty here, so the spelling of the last part comes from the
// folding and not from an entry found on the host.
TEST_F(FileNamesTest, ResolvesNamesThatNameNoEntry) {
    for (const auto& entry : kNameCases) {
        SCOPED_TRACE(entry.typed);
        const ResolvedName resolved = resolveFileName(expand(entry.typed), dataFolderAt("."));
        EXPECT_EQ(resolved.dosName, expand(entry.dosName));
        EXPECT_EQ(resolved.hostPath, expand(entry.hostPath));
        EXPECT_EQ(resolved.device, DeviceName::None);
    }
}

struct RefusalCase {
    std::string typed;
    std::string outcome;
};

TEST_F(FileNamesTest, RefusesBrokenNames) {
    // The outcomes also fix which refusal wins. "nothing/msg" reports the missing directory, but
    // "nothing/abcdefghi.txt" reports the bad name, as nine characters stand before its dot.
    // "d:msg*" fails on the drive, whereas "D:\\msg*", with a backslash after the drive, fails on
    // the wildcard.
    const RefusalCase cases[] = {
        {"", kBadFileName},
        {"c:", kBadFileName},
        {"/", kBadFileName},
        {"msg/", kBadFileName},
        {"/..", kBadFileName},
        {"C:\\..\\msg", kBadFileName},
        {"msg*.txt", kBadFileName},
        {"m?g", kBadFileName},
        {"a.b.c", kBadFileName},
        {"abcdefgh.txtx.y", kBadFileName},
        {"abcdefghi.txt", kBadFileName},
        {".profile", kBadFileName},
        {"nothing/.hidden", kBadFileName},
        {"...", kBadFileName},
        {"   ", kBadFileName},
        {"  .txt", kBadFileName},
        {"c:msg:", kBadFileName},
        {"C:KYBD:", kBadFileName},
        {"LPT4:", kBadFileName},
        {"d:msg", kDeviceUnavailable},
        {"D:\\msg", kDeviceUnavailable},
        {"d:msg*", kDeviceUnavailable},
        {"D:\\msg*", kBadFileName},
        {"nothing/msg", kPathNotFound},
        {"*/msg", kPathNotFound},
        {"nothing/abcdefghi.txt", kBadFileName},
        {"nothing/msg?", kBadFileName},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.typed);
        EXPECT_EQ(outcomeOf(entry.typed), entry.outcome);
    }
    // The length 14 must grow with the list, or an added character goes untested. Placed third, as
    // in "ab:c", the colon can end neither a drive letter nor a four-letter device name.
    for (char refused : std::string("\"+,:;<=>[]|\x01\t\x1f", 14)) {
        // Shown as a number because some of these characters are controls that would not print.
        SCOPED_TRACE(static_cast<int>(refused));
        EXPECT_EQ(outcomeOf(std::string("ab") + refused + "c"), kBadFileName);
    }
}

TEST_F(FileNamesTest, DotDotAboveTheRootIsRefused) {
    // One step more than the directory is deep: "/tmp/r/work" has three slashes, so climb holds
    // four "../".
    std::string climb = "../";
    for (char c : work_) {
        if (c == '/') climb += "../";
    }
    EXPECT_EQ(outcomeOf(climb + "msg"), kBadFileName);
    // Dropping the first three characters takes away one "../", so this climb ends exactly at the
    // root and the name is accepted.
    EXPECT_EQ(resolveFileName(climb.substr(3) + "msg", dataFolderAt(".")).dosName, "C:\\MSG");
}

// 129 characters of DOS name, counted from the drive: a longer absolute name is refused.
TEST_F(FileNamesTest, LimitsTheNameToItsOwnLength) {
    // The slash and thirteen parts of nine characters make 118, and the drive "C:" makes 120.
    // "abcde.fgh" brings that to 129, so the name passes and only the missing directories are
    // reported; "abcdef.ghi" makes 130 and is refused.
    std::string directories = "/";
    for (int count = 0; count < 13; ++count) directories += "dirnamex/";
    EXPECT_EQ(outcomeOf(directories + "abcde.fgh"), kPathNotFound);
    EXPECT_EQ(outcomeOf(directories + "abcdef.ghi"), kBadFileName);
    EXPECT_EQ(outcomeOf(directories + "abcdefghijklmnop.ghi"), kBadFileName);
}

// The working directory is the host's, taken whole: a backslash in it separates nothing.
TEST_F(FileNamesTest, LongWorkingDirectoryNeverMakesNamesFail) {
    // Typed as new names, these parts would be refused for their length, dots or leading dot. From
    // the hundred letters on, the path alone has 130 characters, more than a typed absolute name
    // may have.
    enter(fs::path(work_) / std::string(100, 'a') / "My.Long\\Directory.Name" / ".zelto");
    const ResolvedName resolved = resolveFileName("signture.zl", dataFolderAt("."));
    EXPECT_EQ(resolved.dosName, dosFormOf(work_) + "\\SIGNTURE.ZL");
    EXPECT_EQ(resolved.hostPath, work_ + "/signture.zl");
    // Going up from the folder takes off one whole host part, here ".zelto", and leaves the
    // backslash in the part above untouched.
    EXPECT_EQ(resolveFileName("../x", dataFolderAt(".")).hostPath,
              fs::path(work_).parent_path().string() + "/x");
    // Named by the name itself, the dot folder is found as the host holds it; a new one is not.
    EXPECT_EQ(resolveFileName("../.zelto/x", dataFolderAt(".")).hostPath, work_ + "/x");
    EXPECT_EQ(outcomeOf("../.other/x"), kBadFileName);
}

// A data file's name is taken in the folder handed to the resolution, whatever the working
// directory holds.
TEST_F(FileNamesTest, ADataFileNameIsTakenInTheFolderGiven) {
    // The two folders hold the same name in different letter case, so the spelling that comes back
    // tells which folder was searched.
    touch("SIGNTURE.ZL");
    const fs::path other = root_ / "data";
    fs::create_directories(other);
    std::ofstream(other / "Signture.zl");
    const ResolvedName inFolder = resolveFileName("SIGNTURE.ZL", dataFolderAt(other.string()));
    EXPECT_EQ(inFolder.hostPath, other.string() + "/Signture.zl");
    EXPECT_EQ(inFolder.dosName, dosFormOf(other.string()) + "\\SIGNTURE.ZL");
    EXPECT_TRUE(inFolder.exists);
    EXPECT_EQ(resolveFileName("SIGNTURE.ZL", dataFolderAt(".")).hostPath, work_ + "/SIGNTURE.ZL");
}

// The folder keeps the path it was opened at when its directory is removed under it (as the
// working directory that ZELTO_HOME=. names may be): its names keep their DOS names and name no
// file, a name through a directory that was in it names no path, and an absolute name is
// resolved as ever.
TEST_F(FileNamesTest, AFolderWhoseDirectoryIsRemovedHoldsNothing) {
    touch("SIGNTURE.ZL");
    fs::create_directory(fs::path(work_) / "sub");
    // The folder must be opened before the removal, as the test is about one already held when its
    // directory goes.
    const DataFolder folder = dataFolderAt(".");
    fs::remove_all(work_);
    const ResolvedName resolved = resolveFileName("signture.zl", folder);
    EXPECT_EQ(resolved.dosName, dosFormOf(work_) + "\\SIGNTURE.ZL");
    // The path has the typed small letters, not the capitals of the deleted file, which shows that
    // no entry was matched.
    EXPECT_EQ(resolved.hostPath, work_ + "/signture.zl");
    EXPECT_FALSE(resolved.exists);
    EXPECT_EQ(resolved.lookUpError, ENOENT);
    ChannelTable channels(TextForm::Dos);
    // Opening the file turns the failed look-up into "File not found"; the missing directory
    // itself is not reported as a missing path.
    EXPECT_EQ(failureTextOf(
                  [&] { TextInputFile::open(channels, "SIGNTURE.ZL", kSignatureChannel, folder); }),
              kFileNotFound);
    // The directory sub was there when the folder was opened, so this fails only if the look-up is
    // made afresh.
    EXPECT_EQ(outcomeOf("sub/msg", folder), kPathNotFound);
    EXPECT_EQ(outcomeOf("d:msg", folder), kDeviceUnavailable);
    // The root still exists, and an absolute name does not go through the removed folder.
    EXPECT_EQ(resolveFileName(root_.string() + "/Msg", folder).hostPath, root_.string() + "/Msg");
}

// A folder named relative to a working directory that has been removed: its path is the one the
// host tells for the folder held open, so that its files get whole DOS names and shown paths.
struct RemovedWorkingDirectoryCase {
    std::string name;
    std::string named;       // the folder's path, relative to the working directory
    std::string folderPath;  // <r> is the test's root, its symbolic links resolved
    // Whether "Signture.zl" is in the folder; this also decides which spelling the host path must
    // end in.
    bool signatureThere;
};

void PrintTo(const RemovedWorkingDirectoryCase& test, std::ostream* out) {
    *out << test.name;
}

// Only the parameter interface is added, because FileNamesTest already derives from Test and
// TestWithParam would bring in a second one.
class RemovedWorkingDirectoryTest
    : public FileNamesTest,
      public ::testing::WithParamInterface<RemovedWorkingDirectoryCase> {};

TEST_P(RemovedWorkingDirectoryTest, AFolderNamedRelativeToItKeepsAWholePath) {
    const RemovedWorkingDirectoryCase& test = GetParam();
    const fs::path other = root_ / "data";
    fs::create_directories(other);
    std::ofstream(other / "Signture.zl");
    // The host reports a path with its symbolic links resolved, so the expected path starts from
    // the resolved root, which differs if the temporary directory is reached through a link.
    const std::string root = fs::canonical(root_).string();
    // This removes just an empty directory, so the test must put nothing in work_. The process
    // stays in the removed directory, and the relative names below start from there.
    fs::remove(work_);
    const DataFolder folder = dataFolderAt(test.named);
    std::string expected = test.folderPath;
    // Overwrites the first three characters, so each folderPath in the table must begin with the
    // mark.
    expected.replace(0, 3, root);
    EXPECT_EQ(folder.path, expected);
    const ResolvedName resolved = resolveFileName("SIGNTURE.ZL", folder);
    EXPECT_EQ(resolved.dosName, dosFormOf(expected) + "\\SIGNTURE.ZL");
    // A file that is found gives the host's spelling; one that is not gives the name as typed.
    EXPECT_EQ(resolved.hostPath,
              expected + (test.signatureThere ? "/Signture.zl" : "/SIGNTURE.ZL"));
    EXPECT_EQ(resolved.exists, test.signatureThere);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, RemovedWorkingDirectoryTest,
    ::testing::Values(RemovedWorkingDirectoryCase{"TheDirectoryItself", ".", "<r>/work", false},
                      RemovedWorkingDirectoryCase{"AFolderBesideIt", "../data", "<r>/data", true}),
    [](const auto& test) { return test.param.name; });

// The colon in fifth place makes the name a device, in either letter case.
TEST_F(FileNamesTest, NamesDevicesByTheirFifthCharacter) {
    const std::pair<std::string, DeviceName> cases[] = {
        {"KYBD:", DeviceName::Kybd},         {"scrn:", DeviceName::Scrn},
        {"Cons:anything", DeviceName::Cons}, {"COM1:9600,N,8,1", DeviceName::Com1},
        {"com2:", DeviceName::Com2},         {"LPT1:", DeviceName::Lpt1},
        {"lpt2:", DeviceName::Lpt2},         {"LPT3:", DeviceName::Lpt3},
        {"pipe:", DeviceName::Pipe},
    };
    for (const auto& [typed, device] : cases) {
        SCOPED_TRACE(typed);
        const ResolvedName resolved = resolveFileName(typed, dataFolderAt("."));
        EXPECT_EQ(resolved.device, device);
        // What follows the colon is left out of the DOS name: "COM1:9600,N,8,1" gives the same
        // name as "COM1:".
        EXPECT_EQ(resolved.dosName, dosFormOf(typed.substr(0, 5)).substr(2));
    }
    // Without the colon the same four letters are an ordinary file name.
    EXPECT_EQ(resolveFileName("kybd", dataFolderAt(".")).device, DeviceName::None);
}

struct HostCase {
    std::string typed;
    std::string hostPath;
    bool exists;
    std::string dosName;
};

TEST_F(FileNamesTest, FindsHostEntriesWhateverTheirCase) {
    // Several names differ only in letter case, so the test needs a host file system that tells
    // them apart. The file "Data" stands beside the directory "data" made below, and "abcdefgh.j"
    // beside "abcdefghj", so that a look-up has to choose.
    for (const char* file :
         {"mutt-host-1000-4242-17", "msg.txt", "editor.zl", "Msg.Two", "msg.TWO", "MSG.two",
          "abcdefgh.i", "abcdefghi.txt", "abcdefgh.j", "abcdefghj", "Data", "plain"}) {
        touch(file);
    }
    for (const char* directory : {"Sub", "data", "Long Directory Name", "abcdefgh.dir"}) {
        fs::create_directory(fs::path(work_) / directory);
    }
    // touch() makes no directories, so these two files have to come after the loop above.
    touch("Sub/note");
    touch("data/x");
    fs::create_directory_symlink("Sub", fs::path(work_) / "link");
    // An exact spelling wins: "msg.TWO" finds itself, while "msg.two" matches three entries by
    // case and gets "MSG.two", the first in byte order. A name held as typed goes before its
    // folded form, so "ABCDEFGHJ" finds "abcdefghj" and not "abcdefgh.j". "DATA/x" needs a
    // directory and passes over the file "Data". "link/note" keeps the link's name in the path.
    const HostCase cases[] = {
        {"<w>/mutt-host-1000-4242-17", "<w>/mutt-host-1000-4242-17", true,
         "<W>\\MUTT-HOST-1000-4242-17"},
        {"MSG.TXT OTHER", "<w>/msg.txt", true, "<W>\\MSG.TXT"},
        {"EDITOR.ZL", "<w>/editor.zl", true, "<W>\\EDITOR.ZL"},
        {"msg.TWO", "<w>/msg.TWO", true, "<W>\\MSG.TWO"},
        {"msg.two", "<w>/MSG.two", true, "<W>\\MSG.TWO"},
        {"ABCDEFGHI", "<w>/abcdefgh.i", true, "<W>\\ABCDEFGH.I"},
        {"ABCDEFGHJ", "<w>/abcdefghj", true, "<W>\\ABCDEFGHJ"},
        {"ABCDEFGHI.TXT", "<w>/abcdefghi.txt", true, "<W>\\ABCDEFGHI.TXT"},
        {"AbcdefghK", "<w>/Abcdefgh.K", false, "<W>\\ABCDEFGH.K"},
        {"SUB/NOTE", "<w>/Sub/note", true, "<W>\\SUB\\NOTE"},
        {"sub//Note", "<w>/Sub/note", true, "<W>\\SUB\\NOTE"},
        {"DATA/x", "<w>/data/x", true, "<W>\\DATA\\X"},
        {"link/note", "<w>/link/note", true, "<W>\\LINK\\NOTE"},
        {"long directory name/new", "<w>/Long Directory Name/new", false,
         "<W>\\LONG DIRECTORY NAME\\NEW"},
        {"abcdefghdir/Msg", "<w>/abcdefgh.dir/Msg", false, "<W>\\ABCDEFGH.DIR\\MSG"},
        {"Sub", "<w>/Sub", true, "<W>\\SUB"},
        {"../work/msg.txt", "<w>/msg.txt", true, "<W>\\MSG.TXT"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.typed);
        const ResolvedName resolved = resolveFileName(expand(entry.typed), dataFolderAt("."));
        EXPECT_EQ(resolved.hostPath, expand(entry.hostPath));
        EXPECT_EQ(resolved.exists, entry.exists);
        EXPECT_EQ(resolved.dosName, expand(entry.dosName));
    }
    // An existing file in a directory's place counts as a missing path.
    EXPECT_EQ(outcomeOf("plain/x"), kPathNotFound);
    EXPECT_EQ(outcomeOf("sub/nothing/x"), kPathNotFound);
}

// What a look-up in a directory that may be searched but not listed finds, as bits of an exit
// status so that a child process can report it.
enum LockedLookup {
    // Each value is one bit, and all must stay below 256 because an exit status carries eight
    // bits.
    kListed = 1,
    kExactSpellingFound = 2,
    kOtherSpellingFound = 4,
    kLookupFailed = 8,
    kUserNotChanged = 16,
};

// The names are relative, so the working directory must be the one that contains "locked".
int lookUpInLockedDirectory(const fs::path& locked) {
    int found = 0;
    std::error_code listing;
    fs::directory_iterator probe(locked, listing);
    // A listing that succeeds means the permissions do not bind this user, and then the look-ups
    // prove nothing.
    if (!listing) found |= kListed;
    try {
        if (resolveFileName("locked/Inner", dataFolderAt(".")).exists) found |= kExactSpellingFound;
        // Finding another spelling takes a listing to compare against, whereas the exact one can
        // be asked for by name.
        if (resolveFileName("locked/inner", dataFolderAt(".")).exists) found |= kOtherSpellingFound;
    } catch (const RunFailure&) {
        found |= kLookupFailed;
    }
    return found;
}

constexpr unsigned kNobody = 65534;

// Root lists every directory, so as root the look-up is made by a child process that has become
// an ordinary user; -1 when the child does not end normally.
int lookUpAsAnOrdinaryUser(const fs::path& locked) {
    const pid_t child = ::fork();
    if (child == 0) {
        // The groups go first and the user last, since a process that has given up root may no
        // longer change its groups.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
            ::_exit(kUserNotChanged);
        }
        ::_exit(lookUpInLockedDirectory(locked));
    }
    int status = 0;
    // If fork failed, the first test ends the condition and no wait is made. A child killed by a
    // signal also gives -1.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST_F(FileNamesTest, LooksUpTheExactSpellingInADirectoryThatCannotBeListed) {
    const fs::path locked = fs::path(work_) / "locked";
    fs::create_directory(locked);
    touch("locked/Inner");
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        // The ordinary user owns the directory and can reach it.
        for (const fs::path& above : {root_, fs::path(work_)}) {
            // The directories above must let other users pass through, or the child could not
            // reach "locked" at all.
            fs::permissions(above, fs::perms::others_exec, fs::perm_options::add);
        }
        ASSERT_EQ(::chown(locked.c_str(), kNobody, kNobody), 0);
    }
    // Execute permission alone allows a known name to be opened but not the directory to be read.
    // It is set after "Inner" has been created, which needs write permission.
    fs::permissions(locked, fs::perms::owner_exec);
    const int found = asRoot ? lookUpAsAnOrdinaryUser(locked) : lookUpInLockedDirectory(locked);
    // Permissions return before the first assertion, because a failed ASSERT leaves the function
    // and TearDown could not then empty the directory.
    fs::permissions(locked, fs::perms::owner_all, fs::perm_options::add);
    // These four lines up to the listing check test the setting, not the resolver. The sign comes
    // first because -1 has every bit set and would look like all the flags at once.
    ASSERT_GE(found, 0) << "the look-up did not end normally";
    ASSERT_FALSE(found & kUserNotChanged) << "the child could not become user " << kNobody;
    ASSERT_FALSE(found & kListed) << "permissions do not stop this user from listing";
    EXPECT_FALSE(found & kLookupFailed);
    EXPECT_TRUE(found & kExactSpellingFound);
    EXPECT_FALSE(found & kOtherSpellingFound);
}

}  // namespace
}  // namespace zelto
