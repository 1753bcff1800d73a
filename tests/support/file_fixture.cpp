#include "support/file_fixture.h"

#include <filesystem>

#include "files/text_input_file.h"
#include "support/zelto_process.h"

namespace zelto::testing {

void FileFixture::SetUp() {
    directory_ = makeTemporaryDirectory();
}

void FileFixture::TearDown() {
    failureOf([] { closeAllFiles(); });
    std::filesystem::remove_all(directory_);
}

}  // namespace zelto::testing
