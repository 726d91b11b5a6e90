#pragma once
// A behaviour that records its notifications, and the World options and temp files the
// engine tests share.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace hw::test {

// Records the notifications it gets, prefixed by its object's name.
class Probe : public Behaviour {
public:
    // Where new probes write; set it before adding them (Awake comes inside AddComponent),
    // and declare the journal before the World so that it outlives the last OnDestroy.
    static inline std::vector<std::string>* sink = nullptr;
    std::vector<std::string>* journal = sink;
    void Note(const std::string& what) {
        if (journal) journal->push_back(gameObject().name() + "." + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// The notes of the probes created while it lives. Declare it before the World, so that it
// outlives the probes' last notices; once it is gone, new probes note nothing instead of
// writing into a test that has ended.
class ProbeJournal : public std::vector<std::string> {
public:
    ProbeJournal() { Probe::sink = this; }
    ~ProbeJournal() {
        if (Probe::sink == this) Probe::sink = nullptr;
    }
    ProbeJournal(const ProbeJournal&) = delete;
    ProbeJournal& operator=(const ProbeJournal&) = delete;
};

inline WorldOptions TestOptions() {
    WorldOptions o;
    o.seed = 1;
    o.dataDir = (std::filesystem::temp_directory_path() / "hw-core-tests").string();
    return o;
}

// Writes `text` to a fresh file under the temp folder and returns its path.
inline std::string WriteTempFile(const std::string& name, const std::string& text) {
    auto dir = std::filesystem::temp_directory_path() / "hw-core-tests";
    std::filesystem::create_directories(dir);
    auto path = dir / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
    return path.string();
}

}  // namespace hw::test
