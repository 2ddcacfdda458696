/*
 * Polls the save store, then the preferences if that has no trouble, and calls Show only when the
 * pointer differs from shown_.
 */
#include "core/SaveNotice.h"

#include <cctype>

#include "platform/Inspector.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/ui/Text.h"

namespace sf {

std::string SaveNotice::Message(const char* trouble) {
    std::string word = trouble ? trouble : "";
    // The unsigned char cast keeps toupper defined for negative char values.
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "PROGRESS IS NOT BEING SAVED (" + word + ")";
}

void SaveNotice::Awake() {
    // With no trouble at the start, Update finds null equal to shown_ and skips Show, so the panel
    // is hidden here.
    if (panel) panel->SetActive(false);
    Update();  // a save opened read-only is known before the first frame
}

void SaveNotice::Update() {
    Services& services = GetWorld().GetServices();
    const char* trouble = services.Saves().Trouble();
    if (!trouble) trouble = services.Prefs().Trouble();
    if (trouble != shown_) Show(trouble);
}

void SaveNotice::Show(const char* trouble) {
    shown_ = trouble;
    if (label && trouble) label->text = Message(trouble);
    if (panel) panel->SetActive(trouble != nullptr);
}

void SaveNotice::Inspect(Inspector& v) {
    v.Field("panel", panel);
    v.Field("label", label);
    v.Field("showing", shown_ != nullptr);
    v.Field("reason", shown_ ? shown_ : "");
}

}  // namespace sf
