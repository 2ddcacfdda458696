// A pooled customer. For now only its pool flag; the visit itself comes with the customers.
#pragma once

#include "platform/GameObject.h"

namespace sf {

class CustomerController : public Component {
public:
    bool inUse = false;  // pool flag

    void Inspect(Inspector& v) override;
};

}  // namespace sf
