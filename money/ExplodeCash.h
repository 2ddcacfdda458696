// A cash burst: pictures of bills pop out around a point of the screen and fly one after
// another to the money total. Made anew for each use and gone after 3 s, unless it is kept:
// a kept burst makes its pictures once (Prepare) and switches them off after each flight, so
// playing it again builds nothing.
#pragma once

#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Scene.h"

namespace sf {

class ExplodeCash : public Component {
public:
    Prefab picture;                    // copied once per flying picture
    Transform* SpawnParent = nullptr;  // parent of the flying pictures
    int cashSpawnAmount = 8;
    Vector2 BoxSize{200, 100};         // half-width and half-height of the burst area
    Transform* SpawnTarget = nullptr;  // where the pictures appear
    Transform* MoveTarget = nullptr;   // where they fly to

    void InitiateExplode(Transform* _spawnParent, Vector2 _BoxSixe, Transform* _MoveTarget,
                         Transform* _SpawnTarget, int _cashSpawnAmout);
    void ExplodeCashImage();
    // One random value between -p and p for each of the three numbers.
    Vector3 GenerateRadomPosition(float posx, float posy, float posz);

    // Keeps the burst after use and makes `count` switched-off pictures under `parent` now.
    void Prepare(Transform* parent, int count);

    int picturesArrived = 0;
    void Inspect(Inspector& v) override;

private:
    GameObject* TakePicture();
    bool kept_ = false;
    std::vector<GameObject*> pictures_;  // a kept burst's own, on or off
};

}  // namespace sf
