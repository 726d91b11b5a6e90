#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace hw {

class World;

// A run script: one command a line, "at T COMMAND ARGS...", '#' starts a comment. T is
// the first frame whose unscaled run time is at least T seconds.
class Script {
public:
    struct Command {
        int line = 0;
        double at = 0;
        std::string text;                // the line as written, for messages
        std::vector<std::string> words;  // command word and arguments
    };

    // Far beyond any script written by hand or by a test; a bigger file is not a script.
    static constexpr std::size_t kMaxScriptBytes = 1 << 20;

    // Returns an error naming the file and line, empty on success.
    static std::string Parse(const std::string& path, Script& out);
    static std::string ParseText(const std::string& text, const std::string& name, Script& out);
    // Checks every command's arguments, before the run starts; the first bad line named, or
    // empty. (What they refer to, objects and fields, is found only when a line runs.)
    std::string CheckArguments() const;

    // Runs every command that is due; call at the start of each frame.
    void RunDue(World& world);
    bool finished() const { return next_ >= commands_.size(); }
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }
    const std::vector<Command>& commands() const { return commands_; }

private:
    std::string Run(World& world, const Command& c);
    std::string Expect(World& world, const Command& c);

    std::string name_;
    std::vector<Command> commands_;
    size_t next_ = 0;
    std::string failure_;
};

// Splits a script line into words: quoted strings and [...] lists stay whole; '#' outside
// them starts a comment.
std::vector<std::string> SplitScriptWords(const std::string& line, std::string& error);

}  // namespace hw
