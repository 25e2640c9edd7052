// Feeds arbitrary bytes to the stored-record reader, both as a stream and as stored text.
// Anything but a clean RecordError or NrbfError (a crash, a sanitizer report, another
// exception) is a finding; so is a record that does not survive being written and read again.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "game/state/RecordError.h"
#include "game/state/RecordText.h"
#include "game/state/TutorialData.h"
#include "game/state/UserData.h"
#include "game/state/VersionData.h"
#include "game/state/nrbf/NrbfError.h"
#include "game/state/nrbf/NrbfReader.h"
#include "game/state/nrbf/NrbfWriter.h"

namespace {

using tarvolin::DataManager;

template <class T>
std::vector<uint8_t> Bytes(const T& record) {
    auto buffer = tarvolin::nrbf::Writer::Write(T::Codec::ToGraph(record));
    return buffer.buffer();
}

// A record that reads must write back to bytes that read as the same record.
template <class T>
void CheckRecord(const tarvolin::nrbf::Graph& graph) {
    try {
        T record = T::Codec::FromGraph(graph);
        auto once = Bytes(record);
        T again = T::Codec::FromGraph(tarvolin::nrbf::Reader::Read(once));
        if (Bytes(again) != once) std::abort();
    } catch (const tarvolin::RecordError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    try {
        auto graph = tarvolin::nrbf::Reader::Read(std::span<const uint8_t>(data, size));
        CheckRecord<DataManager::UserData>(graph);
        CheckRecord<DataManager::VersionData>(graph);
        CheckRecord<DataManager::TutorialData>(graph);
    } catch (const tarvolin::nrbf::NrbfError&) {
    }
    try {
        tarvolin::RecordText::Decode(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const tarvolin::RecordError&) {
    }
    return 0;
}
