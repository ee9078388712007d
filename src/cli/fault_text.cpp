/*
 * Turns the faults of the album store into the words that follow a name in a message. Each
 * operation has its own function, because the same fault reads differently when adding, creating,
 * extracting or writing out. They share systemReason for the system's part and transferFailure for
 * copies that broke off, and salvageOutcome builds on extractionFailure. The results are fragments
 * without a final full stop, made to be joined into a longer line by the caller.
 */
#include "cli/fault_text.h"

#include <system_error>

#include "cli/messages.h"

namespace kestrova::cli {

using album::StoreFault;
using platform::FileKind;

std::string systemReason(const StoreFault& fault)
{
    // The empty string lets callers append the result without a test. With systemError 2 on a
    // POSIX system it is ": No such file or directory", colon included, so callers must not add
    // one of their own.
    if (fault.systemError == 0)
        return "";
    return ": " + std::generic_category().message(fault.systemError);
}

namespace {

// What went wrong while the bytes moved, with the system's reason.
std::string transferFailure(const StoreFault& fault, const std::string& written)
{
    // A failed read without a system error means that the data ran out early. Any fault other than
    // readFailed is worded as a failed write, so callers must pass only these two kinds; written
    // names what was being written into, such as "the album".
    if (fault == StoreFault::readFailed)
        return fault.systemError != 0 ? "a read failed" + systemReason(fault) : "it ended before its length";
    return "a write to " + written + " failed" + systemReason(fault);
}

}  // namespace

std::string kindName(FileKind kind)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a kind added later. unknown leaves the switch for the general words below it.
    switch (kind) {
    case FileKind::regular:
        return "a regular file";
    case FileKind::folder:
        return "a folder";
    case FileKind::symbolicLink:
        return "a symbolic link that leads nowhere";
    case FileKind::pipe:
        return "a named pipe (FIFO)";
    case FileKind::characterDevice:
        return "a character device";
    case FileKind::blockDevice:
        return "a block device";
    case FileKind::socket:
        return "a socket";
    case FileKind::unknown:
        break;
    }
    return "not a regular file";
}

std::string photoRefusal(StoreFault fault)
{
    // The limits named in these texts are plain words, tied to no constant, so a change to what an
    // album can hold must be repeated here by hand.
    switch (fault) {
    case StoreFault::notFound:
        return "no such file";
    case StoreFault::notRegularFile:
        return "not a regular file";
    case StoreFault::nameTooLong:
        return "its name is longer than 13 characters, the most an album stores";
    case StoreFault::nameNotStorable:
        return "its name holds a character that an album cannot give back (a control character, ':' or '\\')";
    case StoreFault::albumFull:
        return "an album holds at most 511 photos";
    case StoreFault::sizeLimit:
        return "the album would reach 2 GiB, more than its offsets can hold";
    case StoreFault::noMemory:
        return "memory is short";
    // Both mean that the copy had already begun; transferFailure then tells a failed read of the
    // photo from a failed write to the album.
    case StoreFault::readFailed:
    case StoreFault::writeFailed:
        return "it could not be copied whole: " + transferFailure(fault, "the album");
    // Whatever has no case above is taken as a failure to open the photo, so a new fault with
    // another meaning needs its own case.
    default:
        return "it cannot be opened for reading" + systemReason(fault);
    }
}

std::string albumRefusal(StoreFault fault, FileKind kind)
{
    // kind is used for notRegularFile alone; for the other faults its value has no effect.
    switch (fault) {
    case StoreFault::notRegularFile:
        return "it is " + kindName(kind) + ", not a regular file; nothing was written";
    case StoreFault::readOnly:
        return "it is read-only";
    case StoreFault::linkNotToAlbum:
        return "it is a symbolic link to a file that is not an album, and a link is followed only to an album; "
               "nothing was written";
    case StoreFault::untrustedLink:
        return "it is a symbolic link in a sticky folder anyone may write to, and it belongs to neither you nor "
               "the folder's owner, so it is not followed; nothing was written";
    case StoreFault::lookupFailed:
        return "what has that name cannot be looked at" + systemReason(fault) + "; nothing was written";
    case StoreFault::attributesNotKept:
        return "the album there could not keep its owner, group and permissions" + systemReason(fault) +
               " (only root may give a file to another user or to a group that is not theirs); nothing was written";
    case StoreFault::writeFailed:
        return "its first bytes could not be written" + systemReason(fault);
    // Faults without a case are blamed on the folder, with the system's reason if there is one.
    default:
        return "its folder is missing or refuses new files" + systemReason(fault);
    }
}

std::string extractionFailure(StoreFault fault, const std::string& targetDirectory)
{
    switch (fault) {
    case StoreFault::storedNameRefused:
        return "its stored name is not a plain file name";
    // The two mismatches share one text, since damagedPhoto speaks of entry, length and checksum
    // together.
    case StoreFault::entryMismatch:
    case StoreFault::checksumMismatch:
        return "it " + std::string(damagedPhoto);
    case StoreFault::nameHeld:
        return "that name in " + quotedName(targetDirectory) +
               " is kept (a folder, a read-only file, something not a regular file, or the album itself)";
    case StoreFault::attributesNotKept:
        return "the file of that name in " + quotedName(targetDirectory) +
               " could not keep its owner, group and permissions" + systemReason(fault) +
               " (only root may give a file to another user or to a group that is not theirs), so it was left as it was";
    case StoreFault::noMemory:
        return "memory is short";
    case StoreFault::readFailed:
    case StoreFault::writeFailed:
        return "it could not be written into " + quotedName(targetDirectory) + ": " +
               transferFailure(fault, "its file");
    // The general form of the case above it: the folder is named and the system's reason added,
    // but no read or write is singled out.
    default:
        return "it could not be written into " + quotedName(targetDirectory) + systemReason(fault);
    }
}

std::string outputFailure(StoreFault fault, std::int64_t written)
{
    // Only a photo found damaged before its first byte went out has written nothing.
    const std::string part = written > 0 ? "; only its first " + std::to_string(written) + " bytes were written" : "";
    switch (fault) {
    case StoreFault::entryMismatch:
    case StoreFault::checksumMismatch:
        // Bytes that went to standard output cannot be taken back, so the text tells the reader
        // that what they received does not match. Past this test written is 0, which is what lets
        // the next line say that nothing was written.
        if (written > 0)
            return "it changed in the album while it was written, and the " + std::to_string(written) +
                   " bytes written do not match its checksum";
        return "it " + std::string(damagedPhoto) + "; nothing was written";
    case StoreFault::noMemory:
        return "memory is short";
    case StoreFault::readFailed:
        return "it could not be read from the album: " + transferFailure(fault, "standard output") + part;
    default:
        return "standard output did not take it whole" + systemReason(fault);
    }
}

std::string salvageOutcome(const album::SalvageFind& find, const std::string& targetDirectory)
{
    // The offset is given with every outcome because several finds may bear the same name.
    const std::string found = quotedName(find.entry.name()) + " at offset " + std::to_string(find.entry.entryOffset);
    // Tested before the general case: extractionFailure has no words for cutShort and would blame
    // the target folder.
    if (find.fault == StoreFault::cutShort)
        return found + ": not recovered: it is cut short, the file ends before the photo does";
    if (find.fault != StoreFault::none)
        return found + ": not recovered: " + extractionFailure(find.fault, targetDirectory);
    // Reached only without a fault, when savedAs is compared with the stored name: an entry named
    // A saved as B is reported with both names.
    if (find.savedAs != find.entry.name())
        return found + ": recovered as " + quotedName(find.savedAs) + ", as its name was taken (by a photo before it, or by something kept in the folder)";
    return found + ": recovered";
}

std::string searchFailure(StoreFault fault)
{
    if (fault == StoreFault::noMemory)
        return "memory is short";
    // Without a system error the read did not fail as such: the file simply gave fewer bytes than
    // the search expected.
    return fault.systemError != 0 ? "a read failed" + systemReason(fault) : "the file ended before the search did";
}

}  // namespace kestrova::cli
