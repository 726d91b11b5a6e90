#include "platform/core/ScriptCommands.h"

#include <unordered_map>

namespace hw {

namespace {
std::unordered_map<std::string, ScriptCommands::Handler>& Table() {
    static std::unordered_map<std::string, ScriptCommands::Handler> table;
    return table;
}
}  // namespace

bool ScriptCommands::Register(const std::string& word, Handler handler) {
    Table()[word] = std::move(handler);
    return true;
}

const ScriptCommands::Handler* ScriptCommands::Find(const std::string& word) {
    auto it = Table().find(word);
    return it == Table().end() ? nullptr : &it->second;
}

}  // namespace hw
