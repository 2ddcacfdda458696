// The pool of customers (30 by default).
#pragma once

#include "platform/GameObject.h"
#include "store/ObjectPool.h"

namespace sf {

class CustomerController;

class CustomerPooler : public Component, public ObjectPool<CustomerController> {
public:
    void SpawnItems();
    CustomerController* SpawnItem();
    CustomerController* PoolAItem();
    // Ignores a customer this pool did not make; otherwise clears inUse, puts it back under the
    // pool and switches it off.
    void PutBackAItem(CustomerController* customer);

    void Inspect(Inspector& v) override;
};

}  // namespace sf
