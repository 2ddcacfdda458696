/*
 * Materials and their slots are found by a linear search on the name and added when first written.
 * A change to a slot raises the owning table's version, which tells readers to look again.
 */
#include "platform/Material.h"

namespace sf {

void Material::SetTexture(std::string_view slot, std::string_view picture) {
    for (Slot& s : slots_)
        if (s.name == slot) {
            // Setting the same picture again leaves the version alone, so nothing is re-read for
            // it.
            if (s.picture == picture) return;
            s.picture.assign(picture);
            if (table_) ++table_->version_;
            return;
        }
    slots_.push_back({std::string(slot), std::string(picture)});
    if (table_) ++table_->version_;
}

std::string_view Material::GetTexture(std::string_view slot) const {
    for (const Slot& s : slots_)
        if (s.name == slot) return s.picture;
    return {};
}

Material& MaterialTable::Get(std::string_view name) {
    for (auto& m : materials_)
        if (m->name_ == name) return *m;
    // Each material has its own allocation, so references handed out earlier survive the vector's
    // growth.
    materials_.push_back(std::make_unique<Material>());
    Material& m = *materials_.back();
    m.name_.assign(name);
    m.table_ = this;
    return m;
}

const Material* MaterialTable::Find(std::string_view name) const {
    for (const auto& m : materials_)
        if (m->name_ == name) return m.get();
    return nullptr;
}

}  // namespace sf
