#pragma once
// The three standard streams, held open from the first instruction on.
namespace kestrova::platform {

// Opens /dev/null on each of standard input, output and error that the
// caller left closed. Otherwise the next file the program opens takes that
// number, and a message meant for the user is written into a photo or an
// album. False when /dev/null cannot be opened; call before anything else.
bool holdStandardStreams();

}  // namespace kestrova::platform
