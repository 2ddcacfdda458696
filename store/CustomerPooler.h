// The pool of customers (30 by default).
#pragma once

#include "customers/CustomerController.h"
#include "store/ObjectPool.h"

namespace sf {

class CustomerPooler : public Component, public ObjectPool<CustomerController> {
public:
    void SpawnItems();
    CustomerController* SpawnItem();
    CustomerController* PoolAItem();
    void PutBackAItem(CustomerController* customer);

    void Inspect(Inspector& v) override;
};

}  // namespace sf
