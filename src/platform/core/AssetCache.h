#pragma once
#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace hw {

class World;

// Each asset type says how it is named in scene files ("clip:NAME" → kPrefix "clip") and
// how it loads; the type's own module specialises this next to the type:
//   template <> struct AssetTraits<AudioClip> {
//       static constexpr const char* kPrefix = "clip";
//       static std::shared_ptr<AudioClip> Load(World&, const std::string& name,
//                                              std::string& error);
//   };
template <class A>
struct AssetTraits;

// Asset names come from scene files: 1 to 128 letters, digits, '_' or '-', so a name can
// never reach outside its asset folder.
inline bool ValidAssetName(std::string_view name) {
    return !name.empty() && name.size() <= 128 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

// Loaded assets of one World, by prefix and name; each is loaded once.
class AssetCache {
public:
    template <class A>
    std::shared_ptr<A> Get(World& world, const std::string& name, std::string& error) {
        std::string key = std::string(AssetTraits<A>::kPrefix) + ":" + name;
        if (auto it = cache_.find(key); it != cache_.end())
            return std::static_pointer_cast<A>(it->second);
        std::shared_ptr<A> asset;
        try {
            asset = AssetTraits<A>::Load(world, name, error);
        } catch (const std::exception& e) {
            // Asset files are outside input: a value of the wrong kind that a reader did not
            // check for is a load error of that asset, not the end of the game.
            error = key + ": " + e.what();
        }
        if (asset) cache_[key] = asset;
        return asset;
    }
    void Clear() { cache_.clear(); }

private:
    std::unordered_map<std::string, std::shared_ptr<void>> cache_;
};

}  // namespace hw
