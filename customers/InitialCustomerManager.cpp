#include "customers/InitialCustomerManager.h"

#include "platform/Inspector.h"

namespace sf {

void InitialCustomerManager::ActivateInitialCustomer(ShelfManager* /*shelf*/, ProductType productType) {
    requested.push_back(productType);
}

void InitialCustomerManager::Inspect(Inspector& v) {
    std::vector<int> products;
    for (ProductType p : requested) products.push_back(static_cast<int>(p));
    v.Field("requested", products);
}

}  // namespace sf
