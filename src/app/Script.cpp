/*
 * Reads timed run scripts and carries out their commands against a World. Text is split into words
 * and stored as commands in time order; argument forms can then be checked for the whole script
 * before the run. During the run RunDue takes the due commands from a shared cursor and hands each
 * to Run, which deals with the core commands itself, passes expectations to Expect and gives other
 * words to handlers registered in ScriptCommands. Errors travel as strings, empty meaning success,
 * and the first failure is kept and stops the script.
 */
#include "app/Script.h"

#include "app/FieldProbe.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/core/ScriptCommands.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace hw {

namespace {
// Words handled by engine modules; accepted even before a module registers them.
const std::set<std::string> kModuleWords = {"key",  "axis",    "pointer",
                                            "look", "headset", "screenshot"};

bool ParseJson(const std::string& text, Json& out) {
    // With exceptions switched off, bad text yields a discarded value instead of a throw, which is
    // what the return tests.
    out = Json::parse(text, nullptr, false);
    return !out.is_discarded();
}

std::string Unquote(const std::string& w) {
    Json j;
    // Parsing the word as JSON also resolves its escapes. A word without quotes, or one that is
    // not a valid JSON string, comes back as written, so scene names and paths may be given bare.
    if (w.size() >= 2 && w.front() == '"' && ParseJson(w, j) && j.is_string())
        return j.get<std::string>();
    return w;
}

bool IsNumber(const std::string& w) {
    Json j;
    return ParseJson(w, j) && j.is_number();
}

// What a line's words must look like, checked before the run starts; what they refer to
// (objects, types, fields) is only known once the scene runs.
std::string CheckExpect(const std::vector<std::string>& w) {
    // The counts below include "expect" and the kind, so w[2] is the first argument: expect field
    // PATH Type.field VALUE is five words, and six with a tolerance.
    const std::string what = w.size() < 2 ? "" : w[1];
    Json j;
    if (what == "log" || what == "nolog")
        return w.size() == 3 ? "" : "expect " + what + " takes one quoted text";
    if (what == "scene") return w.size() == 3 ? "" : "expect scene takes a scene name";
    if (what == "field") {
        if (w.size() < 5 || w.size() > 6)
            return "expect field takes PATH Type.field VALUE [TOLERANCE]";
        if (w[3].find('.') == std::string::npos) return "\"" + w[3] + "\" must be Type.field";
        if (!ParseJson(w[4], j)) return "\"" + w[4] + "\" is not a JSON value";
        if (w.size() == 6 && !IsNumber(w[5])) return "\"" + w[5] + "\" is not a tolerance";
        return {};
    }
    if (what == "near") {
        if (w.size() != 7) return "expect near takes PATH X Y Z TOLERANCE";
        // Words 3 to 6 are X, Y, Z and the tolerance. Expect parses them again without checks and
        // relies on this one.
        for (size_t i = 3; i < 7; ++i)
            if (!IsNumber(w[i])) return "\"" + w[i] + "\" is not a number";
        return {};
    }
    return what.empty() ? "expect what?" : "unknown expectation \"" + what + "\"";
}

std::string CheckLine(const std::vector<std::string>& w) {
    // Needs at least one word, which ParseText ensures by refusing lines shorter than "at SECONDS
    // COMMAND".
    const std::string& cmd = w[0];
    if (cmd == "quit") return w.size() == 1 ? "" : "quit takes nothing more";
    if (cmd == "load") return w.size() == 2 ? "" : "load takes a scene name or a .json path";
    if (cmd == "say") return w.size() == 2 ? "" : "say takes one quoted text";
    if (cmd == "expect") return CheckExpect(w);
    if (cmd == "call" || cmd == "set") {
        if (w.size() < 3 || w.size() > 4) return cmd + " takes PATH Type.Member [VALUE]";
        if (w[2].find('.') == std::string::npos) return "\"" + w[2] + "\" must be Type.Member";
        Json j;
        if (w.size() == 4 && !ParseJson(w[3], j)) return "\"" + w[3] + "\" is not a JSON value";
        // Four words means a value is present. A call may leave it out, since whether the
        // operation wants one is known only once the object is found; a set may not.
        if (cmd == "set" && w.size() != 4) return "set needs a value";
        return {};
    }
    return ScriptCommands::Check(cmd, {w.begin() + 1, w.end()});
}

std::string ArgumentsWanted(const std::string& member, const OperationInfo& op) {
    // The wording follows the number of kinds: none, a single value, or a list such as [number,
    // string] passed as one script word.
    if (op.argKinds.empty()) return member + " takes no argument";
    if (op.argKinds.size() == 1) return member + " takes an argument (" + op.argKinds[0] + ")";
    std::string kinds;
    for (const auto& k : op.argKinds) kinds += (kinds.empty() ? "" : ", ") + k;
    return member + " takes a list of arguments [" + kinds + "]";
}
}  // namespace

// Quotes and brackets are kept in the returned words, so they can be parsed as JSON later: say "a
// # b" # note gives two words, say and "a # b". On failure the result is empty and error is set;
// error is not cleared here, so pass it in empty.
std::vector<std::string> SplitScriptWords(const std::string& line, std::string& error) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        char ch = line[i];
        if (std::isspace(static_cast<unsigned char>(ch))) {
            ++i;
            continue;
        }
        if (ch == '#') break;
        size_t start = i;
        if (ch == '"') {
            // A backslash skips the character after it, so \" does not end the string. If the line
            // ends in a backslash, i passes the end and the check below reports it.
            for (++i; i < line.size() && line[i] != '"'; ++i)
                if (line[i] == '\\') ++i;
            if (i >= line.size()) {
                error = "unterminated string";
                return {};
            }
            ++i;
        } else if (ch == '[') {
            // Brackets are counted only outside strings, so ["a]", [1, 2]] stays one word: the ]
            // in the text is ignored and depth goes 1, 2, 1, 0. Only the last step leaves the
            // loop, with i on the closing bracket.
            int depth = 0;
            bool inString = false;
            for (; i < line.size(); ++i) {
                char c = line[i];
                if (inString) {
                    if (c == '\\')
                        ++i;
                    else if (c == '"')
                        inString = false;
                } else if (c == '"')
                    inString = true;
                else if (c == '[')
                    ++depth;
                else if (c == ']' && --depth == 0)
                    break;
            }
            if (i >= line.size()) {
                error = "unclosed [";
                return {};
            }
            ++i;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        }
        // Each branch leaves i just past its word. A plain word ends only at whitespace, so a #
        // inside it belongs to the word.
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::string Script::Parse(const std::string& path, Script& out) {
    std::error_code ec;
    // Asked first because opening a folder as a stream can succeed on some platforms, which would
    // give a less useful message.
    if (std::filesystem::is_directory(path, ec)) return path + ": is a folder, not a script";
    std::ifstream in(path, std::ios::binary);
    if (!in) return path + ": cannot be read";
    // Read one byte past the limit, so that an endless file (/dev/zero) stops there.
    std::string text(kMaxScriptBytes + 1, '\0');
    // A file shorter than the buffer sets eof and fail but not bad, so that is the normal case;
    // gcount then gives the real length. 1048576 bytes are accepted, 1048577 are not.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) return path + ": cannot be read";
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes)
        return path + ": longer than " + std::to_string(kMaxScriptBytes) + " bytes; not a script";
    return ParseText(text, path, out);
}

std::string Script::ParseText(const std::string& text, const std::string& name, Script& out) {
    // Resetting first clears the commands, cursor and failure of an earlier use. If a later line
    // is wrong, out keeps the commands read before it, so use it only when the result is empty.
    out = Script();
    out.name_ = name;
    if (text.size() > kMaxScriptBytes)
        return name + ": longer than " + std::to_string(kMaxScriptBytes) + " bytes; not a script";
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    double last = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::string error;
        auto words = SplitScriptWords(line, error);
        auto fail = [&](const std::string& what) {
            return name + ":" + std::to_string(number) + ": " + what;
        };
        if (!error.empty()) return fail(error);
        if (words.empty()) continue;
        if (words[0] != "at" || words.size() < 3)
            return fail("expected \"at SECONDS COMMAND ...\"");
        double at = 0;
        // The whole word must be consumed, so "1.5s" is refused although from_chars reads 1.5 from
        // it. The finite test is needed because from_chars also accepts "inf" and "nan".
        auto [p, ec] = std::from_chars(words[1].data(), words[1].data() + words[1].size(), at);
        if (ec != std::errc() || p != words[1].data() + words[1].size() || !std::isfinite(at) ||
            at < 0)
            return fail("\"" + words[1] + "\" is not a time in seconds");
        // Equal times are allowed and keep their written order. RunDue stops at the first command
        // that is not due, so an earlier time further down would run late.
        if (at < last) return fail("times must not go backwards");
        last = at;
        Command c{number, at, line, {words.begin() + 2, words.end()}};
        const std::string& w = c.words[0];
        static const std::set<std::string> kCore = {"call", "set", "load", "expect", "quit", "say"};
        // A word passes if it is a core command, a known module word or already registered, so
        // commands added by other code must be registered before parsing.
        if (!kCore.count(w) && !kModuleWords.count(w) && !ScriptCommands::Find(w))
            return fail("unknown command \"" + w + "\"");
        out.commands_.push_back(std::move(c));
    }
    return {};
}

std::string Script::CheckArguments() const {
    for (const Command& c : commands_)
        if (std::string err = CheckLine(c.words); !err.empty())
            return name_ + ":" + std::to_string(c.line) + ": " + err;
    return {};
}

void Script::RunDue(World& world) {
    // The small margin absorbs rounding in the clock: a command at 2 runs when the time reads
    // 1.9999999999. Several commands may run in one frame, and after a long frame all that became
    // due are caught up in order.
    while (!failed() && next_ < commands_.size() &&
           commands_[next_].at <= world.time().unscaledTime() + 1e-9) {
        // The cursor moves before the command runs, so a failed command is not tried again and
        // finished() is already true while the last one runs.
        const Command& c = commands_[next_++];
        std::string err = Run(world, c);
        if (!err.empty()) {
            failure_ = name_ + ":" + std::to_string(c.line) + ": " + c.text + "\n  " + err;
            world.Quit();
        }
    }
}

std::string Script::Run(World& world, const Command& c) {
    // The form is checked again so that a script run without CheckArguments still cannot index
    // past its words here or in Expect.
    if (std::string err = CheckLine(c.words); !err.empty()) return err;
    const auto& w = c.words;
    const std::string& cmd = w[0];
    if (cmd == "quit") {
        world.Quit();
        return {};
    }
    if (cmd == "load") {
        world.LoadScene(Unquote(w[1]));
        return {};
    }
    if (cmd == "say") {
        // A demo's narration, beside the game's log lines on standard output.
        std::printf("> %s\n", Unquote(w[1]).c_str());
        // Flushed at once so that the line shows when it is spoken, even when output goes to a
        // pipe.
        std::fflush(stdout);
        return {};
    }
    if (cmd == "expect") return Expect(world, c);
    if (cmd == "call" || cmd == "set") {
        FieldProbe t;
        if (auto err = FieldProbe::Find(world, Unquote(w[1]), w[2], t); !err.empty()) return err;
        GameObject* go = t.object;
        Json value;
        // Without a fourth word value stays JSON null, which the SetActive test below refuses as
        // not boolean.
        if (w.size() == 4) ParseJson(w[3], value);
        ResolveContext ctx{&world, go, nullptr, &world.activeScene()};
        std::string err;
        // No type means the path names the GameObject itself and not one of its components; only
        // SetActive is offered there, for call and set alike.
        if (!t.type) {
            if (t.member != "SetActive" || !value.is_boolean())
                return "GameObject takes only SetActive true|false";
            go->SetActive(value.get<bool>());
            return {};
        }
        if (cmd == "set") {
            const FieldInfo* f = t.type->FindField(t.member);
            if (!f) return t.type->name + " has no field \"" + t.member + "\"";
            if (!f->read(*t.component, value, ctx, err))
                return t.type->name + "." + t.member + ": " + err;
            return {};
        }
        const OperationInfo* op = t.type->FindOperation(t.member);
        if (!op) return t.type->name + " has no operation \"" + t.member + "\"";
        // Both sides must agree: an operation without arguments needs three words, one with
        // arguments four. Several arguments still make one word, a JSON list.
        if (op->argKinds.empty() != (w.size() == 3)) return ArgumentsWanted(t.member, *op);
        World::Scope scope(world);
        if (!op->invoke(*t.component, w.size() == 4 ? &value : nullptr, ctx, err)) return err;
        return {};
    }
    if (const auto* handler = ScriptCommands::Find(cmd)) {
        World::Scope scope(world);
        return (*handler)(world, {w.begin() + 1, w.end()});
    }
    // Module words pass ParseText without a handler, so reaching this point is noted and the
    // script goes on; it does not fail.
    Log::Diag("script: \"" + cmd + "\" has no handler in this build; ignored");
    return {};
}

// The words' form is checked before (CheckExpect).
std::string Script::Expect(World& world, const Command& c) {
    const auto& w = c.words;
    const std::string& what = w[1];
    if (what == "log" || what == "nolog") {
        std::string text = Unquote(w[2]);
        bool found = world.log().Contains(text);
        if (what == "log" && !found) return "expected a log line \"" + text + "\", found none";
        if (what == "nolog" && found) return "expected no log line \"" + text + "\", found one";
        return {};
    }
    if (what == "scene") {
        std::string name = Unquote(w[2]);
        if (world.activeScene().name() != name)
            return "expected scene \"" + name + "\", found \"" + world.activeScene().name() + "\"";
        return {};
    }
    if (what == "field") {
        FieldProbe t;
        if (auto err = FieldProbe::Find(world, Unquote(w[2]), w[3], t); !err.empty()) return err;
        Json found;
        if (auto err = t.Read(found); !err.empty()) return err;
        Json expected;
        ParseJson(w[4], expected);
        double tol = 1e-4;
        // CheckExpect has made sure that this word is a number, so the throwing parse is used
        // plainly. Without it the tolerance is 0.0001.
        if (w.size() == 6) tol = Json::parse(w[5]).get<double>();
        if (!JsonNear(expected, found, tol))
            return "expected " + expected.dump() + ", found " + found.dump();
        return {};
    }
    if (what == "near") {
        ResolveContext ctx{&world, nullptr, nullptr, &world.activeScene()};
        std::string err;
        GameObject* go = ResolvePath(ctx, Unquote(w[2]), err);
        if (!go) return err;
        double v[4];
        // v holds X, Y, Z and then the tolerance. For near PATH 1 0 2 0.5 an object at [1.4, 0, 2]
        // is 0.4 away and passes; a distance equal to the tolerance passes too.
        for (int i = 0; i < 4; ++i) v[i] = Json::parse(w[3 + i]).get<double>();
        Vector3 p = go->transform().position();
        Vector3 target{static_cast<float>(v[0]), static_cast<float>(v[1]),
                       static_cast<float>(v[2])};
        if (Vector3::Distance(p, target) > v[3]) {
            std::ostringstream s;
            s << "expected within " << v[3] << " of [" << v[0] << ", " << v[1] << ", " << v[2]
              << "], found [" << p.x << ", " << p.y << ", " << p.z << "]";
            return s.str();
        }
        return {};
    }
    return "unknown expectation \"" + what + "\"";
}

}  // namespace hw
