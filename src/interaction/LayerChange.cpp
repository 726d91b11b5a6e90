/*
 * Writes a layer to an object and then to its children, either recursing through the whole subtree
 * or stopping after one level.
 */
#include "interaction/LayerChange.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace ward {

void LayerChange::SetTree(hw::GameObject& go, int layer) {
    go.SetLayer(layer);
    for (hw::Transform* child : go.transform().children()) SetTree(child->gameObject(), layer);
}

void LayerChange::SetWithChildren(hw::GameObject& go, int layer) {
    go.SetLayer(layer);
    for (hw::Transform* child : go.transform().children()) child->gameObject().SetLayer(layer);
}

}  // namespace ward
