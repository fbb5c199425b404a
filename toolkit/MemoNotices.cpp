/*
 * Turns runtime errors of the narrow conversion into EUserError, and notifies the application of
 * lost text only when there is some.
 */
#include "MemoNotices.h"

#include "Application.h"
#include "UserError.h"
#include "UserMessages.h"

namespace MemoNotices {

const TNarrowText& SystemSet() {
    try {
        return TNarrowText::System();
    } catch (const std::runtime_error&) {
        throw EUserError(UserMessages::NoUsableCharacterSet());
    }
}

void ThrowConversionFailed() {
    throw EUserError(UserMessages::ConversionFailed());
}

void ToldIfZeroByte(std::string_view text) {
    const std::size_t zero = text.find('\0');
    if (zero != std::string_view::npos) {
        // For five bytes with the zero at index 2, this passes 2 and 5 - 2 - 1 = 2, leaving the
        // zero itself out.
        Application->Notify(UserMessages::ZeroByteNotShown(zero, text.size() - zero - 1));
    }
}

void ToldIfReplaced(std::size_t replaced, const TNarrowText& set) {
    if (replaced > 0) {
        Application->Notify(UserMessages::CharactersReplaced(replaced, set.Codeset()));
    }
}

} // namespace MemoNotices
