// The tutorial's level data: its screen layer (vignette, instruction panel, OK button), the
// world pointers and effects it shows, and its references to what the camera turns to.
#pragma once

namespace sf {

class CameraFollower;
class DataManager;
class Scene;
class TutorialManager;

// Builds and wires the tutorial once the area's objects stand; `data` leads to them.
void BuildTutorialUi(Scene& scene, TutorialManager& tutorial, DataManager& data,
                     CameraFollower& cam);

}  // namespace sf
