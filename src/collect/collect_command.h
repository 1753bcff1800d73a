// `zelto --collect [FILE...]`: takes the taglines of the stamps in mail and news into the
// tagline file. It reads mail through GMime, so only the collect program holds it.
#pragma once

#include <string_view>
#include <vector>

#include "base/text_form.h"
#include "files/data_folder.h"

namespace zelto {

int collectCommand(const DataFolder& folder, TextForm form,
                   const std::vector<std::string_view>& files);

}  // namespace zelto
