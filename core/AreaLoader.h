// AreaLoader: the long-lived scene loader. At app start it loads the shop area played last;
// later the map and the shops ask it to load another scene. It saves a shop area before
// leaving it and when the app is paused or quits. One of the managers at the top of the game
// (see DataManager.h).
#pragma once

#include "core/Singleton.h"

namespace sf {

class Scene;

class AreaLoader : public Singleton<AreaLoader> {
public:
    bool gameStart = true;     // cleared by the first load
    int currentArea = 1;       // the shop area loaded last
    int previousArea = 1;      // the shop area the player came from
    bool isInitScene = false;  // set on the loader of the start-up scene
    bool loadingCompleted = false;
    float appearDelay = 0;  // seconds the current loading screen stays

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Loads the scene with that build index (at app start: the area saved as CurrentArea).
    void LoadScene(int areaNumber);

    void Inspect(Inspector& v) override;

private:
    void OnSceneLoaded(Scene& scene);
};

}  // namespace sf
