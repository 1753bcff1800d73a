// A fresh directory and a fresh channel table for each test of the data files, with every
// channel closed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure.h"
#include "files/data_folder.h"
#include "files/file_channels.h"

namespace zelto::testing {

class FileFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The absolute path of a file in the test's directory.
    std::string path(const std::string& name) const { return directory_ + "/" + name; }
    const std::string& directory() const { return directory_; }
    // The test's directory as the data folder, held open from now.
    DataFolder folder() const { return dataFolderAt(directory_); }

    ChannelTable channels{TextForm::Dos};

  private:
    std::string directory_;
};

// The DOS name of a host path: the drive, backslashes, the letters a-z in capitals.
std::string dosFormOf(const std::string& hostPath);

// How resolving the name in the folder ends: "resolved", or the failure's number and text ("64
// Bad file name"); without a folder, in the working directory.
std::string outcomeOf(const std::string& name, const DataFolder& folder);
std::string outcomeOf(const std::string& name);

// The lines of a file whose lines end in CR LF, as a full read of it gives them.
std::vector<std::string> crLfLinesOf(const std::string& bytes);

// Runs the call and gives the failure number it raised, or 0 when it returned.
template <typename Call>
int failureOf(Call call) {
    try {
        call();
    } catch (const RunFailure& failure) {
        return failure.number();
    }
    return 0;
}

// Runs the call and gives the number and text of the failure it raised ("53 File not found"),
// or nothing when it returned.
template <typename Call>
std::string failureTextOf(Call call) {
    try {
        call();
    } catch (const RunFailure& failure) {
        return std::to_string(failure.number()) + " " + std::string(failure.text());
    }
    return "";
}

}  // namespace zelto::testing
