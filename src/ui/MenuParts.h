#pragma once
#include <optional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace ward {

// The small steps every menu takes on the parts it finds by name.
struct MenuParts {
    // Shows or hides a part the scene may lack.
    static void SetActive(const hw::Ref<hw::GameObject>& part, bool active) {
        if (part) part->SetActive(active);
    }
    // The object at `path` below `parent` (inactive ones included), or null.
    static hw::GameObject* ChildAt(hw::GameObject* parent, const char* path) {
        hw::Transform* t = parent ? parent->transform().Find(path) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    template <class T>
    static T* ComponentAt(hw::GameObject* parent, const char* path) {
        hw::GameObject* go = ChildAt(parent, path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // A selector's word on a text label or a 3D text; no word leaves the text as it was.
    template <class Text>
    static void SetText(const hw::Ref<Text>& text, const std::optional<std::string>& word) {
        if (text && word) text->text = *word;
    }
};

}  // namespace ward
