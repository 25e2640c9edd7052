/*
 * Turns a record graph into Base64 text and back. Decode undoes Encode's two steps in reverse
 * order and rethrows the errors of both as RecordError, so a caller has one type to catch.
 */
#include "game/state/RecordText.h"

#include "game/state/Base64.h"
#include "game/state/RecordError.h"
#include "game/state/nrbf/NrbfError.h"
#include "game/state/nrbf/NrbfReader.h"
#include "game/state/nrbf/NrbfWriter.h"

namespace tarvolin {

std::string RecordText::Encode(const nrbf::Graph& graph) {
    nrbf::WorkingBuffer buffer = nrbf::Writer::Write(graph);
    return Base64::Encode(buffer.buffer());
}

nrbf::Graph RecordText::Decode(std::string_view text) {
    // Checked before decoding, so oversized text costs no buffer; exactly 4194304 characters still
    // pass.
    if (text.size() > kMaxTextLength) {
        throw RecordError("the stored text is " + std::to_string(text.size()) +
                          " characters long, more than the " + std::to_string(kMaxTextLength) +
                          " a record may take");
    }
    try {
        std::vector<uint8_t> bytes = Base64::Decode(text);
        return nrbf::Reader::Read(bytes);
    } catch (const Base64Error& e) {
        throw RecordError(e.what());
    } catch (const nrbf::NrbfError& e) {
        throw RecordError(std::string("malformed stream: ") + e.what());
    }
}

}  // namespace tarvolin
