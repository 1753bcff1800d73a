// Long texts in tables of cases, written as what they repeat. GoogleTest copies each case of a
// table once for every test it registers, and ctest starts the test program once for every test:
// a case that held its long texts would have them built and copied at every start, for one test
// that uses them. A case holds a LongText instead, and the test that runs makes the text.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace zelto::testing {

// `unit` so many times, between `before` and `after`.
class LongText {
  public:
    LongText(std::string unit, std::size_t times) : unit_(std::move(unit)), times_(times) {}
    LongText(std::string before, std::string unit, std::size_t times, std::string after = "")
        : before_(std::move(before)),
          unit_(std::move(unit)),
          times_(times),
          after_(std::move(after)) {}

    std::string text() const;

  private:
    std::string before_;
    std::string unit_;
    std::size_t times_;
    std::string after_;
};

// `unit` so many times.
std::string repeatedText(const std::string& unit, std::size_t times);

}  // namespace zelto::testing
