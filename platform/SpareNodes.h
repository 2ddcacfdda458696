// Nodes of a string-keyed map made ahead of time: the first write of a key while a scene runs
// takes a ready node (its key's room already there) instead of allocating one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sf {

template <class Map>
class SpareNodes {
public:
    static constexpr size_t kKeyRoom = 47;  // a longer key gets a node of its own

    void Make(size_t count) {
        Map scratch;
        for (size_t i = 0; i < count; ++i) {
            std::string key = std::to_string(i);
            key.reserve(kKeyRoom);
            scratch.emplace(std::move(key), typename Map::mapped_type{});
        }
        spares_.reserve(spares_.size() + count);
        while (!scratch.empty()) spares_.push_back(scratch.extract(scratch.begin()));
    }

    // Adds `key`, which the map must not hold yet.
    template <class Value>
    typename Map::iterator Insert(Map& map, std::string_view key, Value&& value) {
        if (spares_.empty() || key.size() > kKeyRoom)
            return map.emplace(std::string(key), std::forward<Value>(value)).first;
        typename Map::node_type node = std::move(spares_.back());
        spares_.pop_back();
        node.key().assign(key.data(), key.size());
        node.mapped() = std::forward<Value>(value);
        return map.insert(std::move(node)).position;
    }

    size_t Count() const { return spares_.size(); }

private:
    std::vector<typename Map::node_type> spares_;
};

}  // namespace sf
