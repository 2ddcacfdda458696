// A customer spawner. For now the fields the area state and the save manager use; sending
// customers comes with the customers.
#pragma once

#include "platform/GameObject.h"

namespace sf {

class CustomerSpawner : public Component {
public:
    float spawnTime = 11;     // seconds between spawns; raised to 3 when used
    bool StartOnDelay = false;  // the first spawn waits a random 1 to 2 s

    void Inspect(Inspector& v) override;
};

}  // namespace sf
