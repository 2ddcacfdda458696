// SaveNotice: a small lasting notice on the screen while progress is not being saved — the
// save is read-only, the disk is full, the file is locked, the browser refuses to store —
// with the reason in a word. It clears itself as soon as a write lasts again.
#pragma once

#include <string>

#include "platform/GameObject.h"

namespace sf {

class Text;

class SaveNotice : public Component {
public:
    GameObject* panel = nullptr;  // shown while saving fails; a child of this object
    Text* label = nullptr;        // on the panel

    // The notice's text for a trouble word: "PROGRESS IS NOT BEING SAVED (DISK FULL)".
    static std::string Message(const char* trouble);

    void Awake() override;
    // Once a frame: a pointer compare; the text changes only when the reason does.
    void Update() override;
    void Inspect(Inspector& v) override;

private:
    void Show(const char* trouble);
    const char* shown_ = nullptr;
};

}  // namespace sf
