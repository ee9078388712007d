#pragma once
// Catches what the process writes on standard output and standard error
// while a command runs in-process: both descriptors go to one memory file
// for the call and are put back afterwards.
#include <functional>
#include <string>

namespace kestrova::fuzz {

class OutputCapture {
public:
    OutputCapture();
    ~OutputCapture();
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    bool ready() const { return file_ >= 0; }
    // Runs work with its output caught, and gives back the bytes it wrote.
    std::string run(const std::function<void()>& work);

private:
    int file_ = -1;
};

}  // namespace kestrova::fuzz
