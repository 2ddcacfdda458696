// DisplayFrameRate: an optional frame-time readout, "16.7 ms (60 FPS)". Off in normal play
// (selectAlignment Nothing); the front ends switch it on (--fps, ?fps) in the upper right.
// The frame time is smoothed: each frame moves it a tenth of the way to the frame's length.
#pragma once

#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace sf {

class Text;

class DisplayFrameRate : public Component {
public:
    static inline DisplayFrameRate* Instance = nullptr;
    enum class alignmentType {
        Nothing,
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    alignmentType selectAlignment = alignmentType::Nothing;
    Color textColor{0, 1, 1, 1};
    int fontSize = 10;
    Text* label = nullptr;  // the text it draws into, over the whole screen

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;  // the interface draw: writes the label

    float DeltaTime() const { return deltaTime; }
    // Switches the readout of `world` on at `where` (the front ends' --fps and ?fps).
    void SetAlignment(alignmentType where);
    static void ShowIn(World& world, alignmentType where = alignmentType::UpperRight);
    // "{0:0.0} ms ({1:0.} FPS)" for a smoothed frame time in seconds, into `out`.
    static void Format(float deltaTime, char* out, size_t size);

    void Inspect(Inspector& v) override;

private:
    int textAnchor = 0;  // upper-left … lower-right, in the alignments' order
    float deltaTime = 0;
    char buffer_[48] = {};
};

}  // namespace sf
