// A short, repeatable fuzz run without libFuzzer, for the test command: every seed as it is,
// then a fixed number of inputs mutated from the seeds by a seeded generator.
//   fuzz_smoke_NAME --runs N [P:]DIR...   (P: a first byte put before each seed of DIR)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Feeds a fuzz target with seed files and then with altered copies of them, in one process. main
// first reads the whole command line, with AddSeeds loading directories into one list, so --runs
// may stand before or after them. Each seed then goes through Run unchanged, and Mutate builds the
// further inputs from the same list. The target's return value is ignored, so a failure shows as
// the process ending before the closing line is printed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Bytes = std::vector<std::uint8_t>;

void Run(const Bytes& input) {
    LLVMFuzzerTestOneInput(input.data(), input.size());
}

void AddSeeds(const std::string& arg, std::vector<Bytes>& seeds) {
    std::string dir = arg;
    Bytes prefix;
    // A colon counts as a prefix mark only within the first four characters, so a later colon
    // stays part of the path. "2:seeds/mesh" puts byte 2 before each file of seeds/mesh, for
    // targets that choose a parser by their first byte.
    if (auto colon = arg.find(':'); colon != std::string::npos && colon <= 3) {
        prefix.push_back(static_cast<std::uint8_t>(std::stoi(arg.substr(0, colon))));
        dir = arg.substr(colon + 1);
    }
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file()) files.push_back(e.path());
    // Directory order is unspecified, and Mutate picks seeds by index, so without the sort the
    // same generator seed could give other inputs on another machine.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        Bytes b = prefix;
        b.insert(b.end(), std::istreambuf_iterator<char>(in), {});
        seeds.push_back(std::move(b));
    }
}

// The mutations libFuzzer starts with: flips, inserted and erased bytes, copied chunks,
// interesting numbers and splices of two seeds.
Bytes Mutate(const std::vector<Bytes>& seeds, std::mt19937& rng) {
    auto pick = [&](std::size_t n) {
        return n ? std::uniform_int_distribution<std::size_t>(0, n - 1)(rng) : 0;
    };
    Bytes b = seeds[pick(seeds.size())];
    static const char* kTokens[] = {"1e999",     "-1",  "2147483648", "null", "[[[[",
                                    "nan",       "inf", "\"\"",       "{}",   "9999999999999999999",
                                    "0.0000001", "../"};
    const int edits = 1 + static_cast<int>(pick(8));
    for (int e = 0; e < edits; ++e) {
        // The position may equal b.size(), which lets the inserting cases append and lets the
        // splice keep all of b.
        const std::size_t at = pick(b.size() + 1);
        switch (pick(6)) {
            case 0:
                if (!b.empty()) b[pick(b.size())] ^= static_cast<std::uint8_t>(1u << pick(8));
                break;
            case 1:
                b.insert(b.begin() + at, static_cast<std::uint8_t>(pick(256)));
                break;
            case 2:
                // Erases 1 to 16 bytes, cut off at the end; a position at the very end erases
                // nothing.
                if (at < b.size())
                    b.erase(b.begin() + at, b.begin() + std::min(b.size(), at + 1 + pick(16)));
                break;
            case 3: {
                if (b.empty()) break;
                const std::size_t from = pick(b.size()),
                                  len = 1 + pick(std::min<std::size_t>(64, b.size() - from));
                // The chunk is copied out first, because a vector may not insert a range of its
                // own elements.
                Bytes chunk(b.begin() + from, b.begin() + from + len);
                b.insert(b.begin() + at, chunk.begin(), chunk.end());
                break;
            }
            case 4: {
                const std::string t = kTokens[pick(std::size(kTokens))];
                b.insert(b.begin() + at, t.begin(), t.end());
                break;
            }
            default: {
                const Bytes& other = seeds[pick(seeds.size())];
                const std::size_t from = pick(other.size() + 1);
                // Keeps the first at bytes and appends the tail of the other seed; from may equal
                // its size, which leaves just a truncation.
                b.resize(at);
                b.insert(b.end(), other.begin() + from, other.end());
            }
        }
    }
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    long runs = 1000;
    std::vector<Bytes> seeds;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::atol(argv[++i]);
        else
            AddSeeds(arg, seeds);
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "fuzz smoke: no seeds found\n");
        return 2;
    }
    for (const Bytes& s : seeds) Run(s);
    std::mt19937 rng(20261225);
    for (long i = 0; i < runs; ++i) Run(Mutate(seeds, rng));
    std::printf("fuzz smoke: %zu seeds and %ld mutated inputs ran clean\n", seeds.size(), runs);
    return 0;
}
