#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/SaveDatabase.h"
#include "platform/storage/SaveRecord.h"

namespace hw {

// Records that belong together (a savegame slot's header and player record): the storage
// writes all of them in one transaction, so a crash never leaves half of them.
class SaveBatch {
public:
    template <SaveRecord T>
    SaveBatch& Add(std::string_view key, const T& record) {
        entries_.emplace_back(std::string(key), EncodeRecord(record));
        return *this;
    }

    // Keys with their encoded (not yet sealed) records, in the order added.
    const std::vector<SaveDatabase::Entry>& entries() const { return entries_; }

private:
    std::vector<SaveDatabase::Entry> entries_;
};

}  // namespace hw
