// What a rush leaves behind when its shop scene goes: whether it ran and the seconds it had
// left, so that the next shop scene can carry on with it (RushManager's start). Lives for the
// app's run, never saved.
#pragma once

#include "core/Singleton.h"

namespace sf {

class RushCarryOver : public Singleton<RushCarryOver> {
public:
    bool rush = false;
    float timer = 60;

    void Inspect(Inspector& v) override;
};

}  // namespace sf
