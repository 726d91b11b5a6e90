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
    static bool Register(const std::string& word, Handler handler);
    static const Handler* Find(const std::string& word);
};

}  // namespace hw
