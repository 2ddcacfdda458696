/*
 * Keeps a pool of pedestrians and sends them from the spawner's own position to open shops. Awake
 * fills the pool, Start begins the endless loop, and each round Spawn lists the open shops, draws
 * one and takes a free pedestrian from Take. The pedestrian hands itself back through Release, and
 * being switched off is what marks it as free.
 */
#include "map/MapCustomerSpawner.h"

#include "core/Wiring.h"
#include "map/MapBuildingControl.h"
#include "map/MapCustomerController.h"
#include "platform/Inspector.h"
#include "platform/NavMeshAgent.h"
#include "platform/World.h"

namespace sf {

void MapCustomerSpawner::Awake() {
    shelfs.reserve(3);
    pool_.reserve(static_cast<size_t>(poolSize));
    if (!people.build) {
        WiringFault("map", "the pedestrian spawner has no pedestrian template");
        return;
    }
    for (int i = 0; i < poolSize; ++i) {
        GameObject* made = GetWorld().Instantiate(people, gameObject);
        made->SetActive(false);
        if (auto* p = made->GetComponent<MapCustomerController>()) {
            p->spawner = this;
            pool_.push_back(p);
        }
    }
}

void MapCustomerSpawner::Start() {
    StartRoutine(InvokeSpawn());
}

Routine MapCustomerSpawner::InvokeSpawn() {
    while (true) {
        // The attempt comes before the wait, so the first pedestrian does not have to wait for
        // spawnTime.
        Spawn();
        co_await WaitForSeconds{spawnTime};
    }
}

MapCustomerController* MapCustomerSpawner::Take() {
    for (MapCustomerController* p : pool_)
        if (!p->gameObject->ActiveSelf()) return p;
    if (!people.build) return nullptr;
    GameObject* made = GetWorld().Instantiate(people, gameObject);  // every one is out
    auto* p = made->GetComponent<MapCustomerController>();
    if (!p) return nullptr;
    // Handed over switched off like a pooled one, so that Spawn's SetActive(true) runs OnEnable
    // and a look is chosen.
    made->SetActive(false);
    p->spawner = this;
    pool_.push_back(p);
    return p;
}

MapCustomerController* MapCustomerSpawner::Spawn() {
    // Listed afresh because a shop can open while the map is running.
    shelfs.clear();
    for (MapBuildingControl* b : {Groccery, Fashion, Electronic})
        if (b && b->shopUnlocked) shelfs.push_back(b);
    if (shelfs.empty()) return nullptr;
    MapBuildingControl* shop =
        shelfs[static_cast<size_t>(GetWorld().random.Range(0, static_cast<int>(shelfs.size())))];
    MapCustomerController* p = Take();
    if (!p) return nullptr;
    p->transform().SetPositionAndRotation(transform().Position(), Quaternion(1, 0, 0, 0));
    // Set while the pedestrian is still off, so its first Update heads for the new shop and not
    // for the one of its last walk.
    p->destination = &shop->transform();
    p->gameObject->SetActive(true);
    if (p->agent) p->agent->Warp(transform().Position());
    ++walking_;
    return p;
}

void MapCustomerSpawner::Release(MapCustomerController& pedestrian) {
    // Releasing the same pedestrian twice must not lower walking_ twice.
    if (!pedestrian.gameObject->ActiveSelf()) return;
    pedestrian.gameObject->SetActive(false);
    --walking_;
}

void MapCustomerSpawner::Inspect(Inspector& v) {
    v.Field("spawnTime", spawnTime);
    v.Field("walking", walking_);
    v.Field("pool", static_cast<long long>(pool_.size()));
}

}  // namespace sf
