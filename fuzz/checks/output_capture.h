#pragma once
// Catches what the process writes through the C streams stdout and stderr
// while commands run in-process: for the call both streams are one stream
// in memory (the GNU C library lets them be set), and they are put back
// afterwards. No system call is made, so a check stays fast.
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace kestrova::fuzz {

// Runs each piece of work in turn with its output caught, and gives back
// what each wrote.
std::vector<std::string> catchOutputs(std::span<const std::function<void()>> works);

}  // namespace kestrova::fuzz
