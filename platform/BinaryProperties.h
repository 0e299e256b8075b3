#pragma once

// Binary data in braces ("Data = {0A1B...}") in a form belongs to classes
// that store something no published property describes. A class takes such
// data by also deriving from this interface.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vcl {

class IBinaryProperties {
public:
    using TBinaryWriter = std::function<void(const std::string& name, const std::vector<uint8_t>& data)>;

    virtual ~IBinaryProperties() = default;

    // False when the class takes no binary data of that name.
    virtual bool ReadBinaryProperty(const std::string& name, const std::vector<uint8_t>& data) = 0;
    // Calls `write` once for every binary property to store.
    virtual void WriteBinaryProperties(const TBinaryWriter& write) const = 0;
};

}
