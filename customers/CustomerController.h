// A pooled customer. For now its pool flag and the hand-over from its shelf; the visit
// itself comes with the customers.
#pragma once

#include "platform/GameObject.h"
#include "platform/Routine.h"

namespace sf {

class CustomerController : public Component {
public:
    bool inUse = false;  // pool flag
    bool sentToCounter = false;  // its shelf has served it

    // The walk to the cash counter, started by the shelf that served it.
    Routine MoveToCashCounter();

    void Inspect(Inspector& v) override;
};

}  // namespace sf
