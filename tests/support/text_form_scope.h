// Runs a test in a given text form and puts the form back afterwards.
#pragma once

#include "base/text_form.h"

namespace zelto::testing {

class ScopedTextForm {
  public:
    explicit ScopedTextForm(TextForm form) {
        setTextForm(TextFormChoice{form, TextFormReason::Setting});
    }
    ~ScopedTextForm() { setTextForm(TextFormChoice{}); }
    ScopedTextForm(const ScopedTextForm&) = delete;
    ScopedTextForm& operator=(const ScopedTextForm&) = delete;
};

}  // namespace zelto::testing
