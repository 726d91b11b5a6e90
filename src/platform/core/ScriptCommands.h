#pragma once
#include <functional>
#include <string>
#include <vector>

namespace hw {

class World;

// Script words that engine modules handle themselves (key, axis, pointer, look, headset,
// screenshot...). A handler returns an error message, empty on success.
class ScriptCommands {
public:
    using Handler = std::function<std::string(World&, const std::vector<std::string>& args)>;
    // Checks the arguments without a World, before a script runs; an error message or empty.
    using Checker = std::function<std::string(const std::vector<std::string>& args)>;
    static bool Register(const std::string& word, Handler handler, Checker checker = {});
    static const Handler* Find(const std::string& word);
    // The word's own check of its arguments; empty when it has none or they are fine.
    static std::string Check(const std::string& word, const std::vector<std::string>& args);

    // A checker from the function that reads a word's arguments for its handler, so that
    // the check and the run read them the same way.
    template <class Args>
    static Checker CheckerOf(std::string (*read)(const std::vector<std::string>&, Args&)) {
        return [read](const std::vector<std::string>& args) {
            Args ignored;
            return read(args, ignored);
        };
    }
};

}  // namespace hw
