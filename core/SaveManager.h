// SaveManager: writes the area's progress, prepares a never-played area on its first entry
// (writes the first-run values, then loads the area again), and saves on pause and quit.
// One of the managers at the top of the game (see DataManager.h).
#pragma once

#include "platform/GameObject.h"

namespace sf {

class DataManager;
class CustomerSpawner;

class SaveManager : public Component {
public:
    static inline SaveManager* Instance = nullptr;
    DataManager* data = nullptr;
    CustomerSpawner* c1 = nullptr;
    CustomerSpawner* c2 = nullptr;

    // Runs before the area state wakes (it comes first in the scene), so that on a first
    // entry the area state reads the values the reset has just written.
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Writes the area state, the wallet and the assistants' values.
    void SaveData();
    // The first-run reset; only from the creation step.
    void Reset();

    bool resetRan = false;  // this pass wrote the first-run values and asked for a reload

    void Inspect(Inspector& v) override;
};

}  // namespace sf
