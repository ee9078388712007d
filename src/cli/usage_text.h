#pragma once
#include <string>
#include <string_view>

namespace kestrova::cli {

// The synopsis, shown with every usage error.
std::string_view usageLines();

// The synopsis, what each command does and the exit statuses (--help).
std::string helpText();

// The program's name and version, one line (--version).
std::string versionText();

}  // namespace kestrova::cli
