// CanvasGroup: fades and switches a whole subtree of the interface. Alphas multiply down the
// tree; interactable and blocksRaycasts are and-ed; a group that ignores its parents starts
// afresh.
#pragma once

#include "platform/GameObject.h"

namespace sf {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;          // 0 … 1, multiplies the alpha of everything below
    bool interactable = true;    // buttons below can be pressed
    bool blocksRaycasts = true;  // graphics below can be hit by pointers
    bool ignoreParentGroups = false;

    void Inspect(Inspector& v) override;
};

// What the groups on an object and above it add up to.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Folds one more group (from above, walking down the tree) into a state.
void ApplyGroup(const CanvasGroup& group, GroupState& state);
// The state of the switched-on groups on this object and its parents.
GroupState GroupStateOf(const GameObject& object);

}  // namespace sf
