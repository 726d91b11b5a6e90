/*
 * Keeps one process-wide table from script word to handler and optional checker, filled by
 * Register and read by Find and Check.
 */
#include "platform/core/ScriptCommands.h"

#include <unordered_map>

namespace hw {

namespace {
struct Entry {
    ScriptCommands::Handler handler;
    ScriptCommands::Checker checker;
};

// Built on the first call, so a Register that runs during static initialisation already finds a
// constructed table.
std::unordered_map<std::string, Entry>& Table() {
    static std::unordered_map<std::string, Entry> table;
    return table;
}
}  // namespace

bool ScriptCommands::Register(const std::string& word, Handler handler, Checker checker) {
    Table()[word] = {std::move(handler), std::move(checker)};
    return true;
}

const ScriptCommands::Handler* ScriptCommands::Find(const std::string& word) {
    auto it = Table().find(word);
    return it == Table().end() ? nullptr : &it->second.handler;
}

std::string ScriptCommands::Check(const std::string& word, const std::vector<std::string>& args) {
    auto it = Table().find(word);
    // An unknown word passes like one without a checker.
    if (it == Table().end() || !it->second.checker) return {};
    return it->second.checker(args);
}

}  // namespace hw
