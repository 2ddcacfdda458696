// Materials shared by looks: a look whose `material` names one is drawn with that material's
// textures, so swapping a texture slot changes every such look at once (all money turns gold).
// A slot holds a picture name; an empty or missing slot leaves the renderer's own choice.
// Nothing allocates once a material and its slots exist.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sf {

class MaterialTable;

class Material {
public:
    const std::string& Name() const { return name_; }
    void SetTexture(std::string_view slot, std::string_view picture);
    std::string_view GetTexture(std::string_view slot) const;  // empty when unset

private:
    friend class MaterialTable;
    struct Slot {
        std::string name, picture;
    };
    std::string name_;
    std::vector<Slot> slots_;
    MaterialTable* table_ = nullptr;
};

class MaterialTable {
public:
    MaterialTable() = default;
    MaterialTable(const MaterialTable&) = delete;
    MaterialTable& operator=(const MaterialTable&) = delete;

    Material& Get(std::string_view name);  // made on first use
    const Material* Find(std::string_view name) const;
    // Rises with every texture change, so a renderer re-reads only when it moved.
    uint32_t Version() const { return version_; }

private:
    friend class Material;
    std::vector<std::unique_ptr<Material>> materials_;
    uint32_t version_ = 0;
};

}  // namespace sf
