/*
 * Works out the combined fade and input state of nested groups in two directions: ApplyGroup folds
 * in one group on the way down, GroupStateOf climbs from an object to the top. Products and ands
 * come out the same in either order.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/Inspector.h"

namespace sf {

void CanvasGroup::Inspect(Inspector& v) {
    v.Field("alpha", alpha);
    v.Field("interactable", interactable);
    v.Field("blocksRaycasts", blocksRaycasts);
    v.Field("ignoreParentGroups", ignoreParentGroups);
}

void ApplyGroup(const CanvasGroup& group, GroupState& state) {
    // Walking down, what was gathered above is dropped before this group's own values count.
    if (group.ignoreParentGroups) state = {};
    state.alpha *= group.alpha;
    state.interactable = state.interactable && group.interactable;
    state.blocksRaycasts = state.blocksRaycasts && group.blocksRaycasts;
}

GroupState GroupStateOf(const GameObject& object) {
    GroupState state;
    for (const Transform* t = &object.transform; t; t = t->Parent()) {
        bool stop = false;
        for (const auto& c : t->gameObject->Components()) {
            const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->enabled()) continue;
            state.alpha *= g->alpha;
            state.interactable = state.interactable && g->interactable;
            state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // The ignoring group's own values are already in; only the objects above are left out.
        if (stop) break;
    }
    return state;
}

}  // namespace sf
