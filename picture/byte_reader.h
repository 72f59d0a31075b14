// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace velkrin {

// Reads little- and big-endian fields out of a file's bytes. A field that does not lie wholly
// inside the bytes reads as 0, so no decoder can read past the end, whatever offsets a file
// gives; a decoder asks holds() first wherever a short file means a reason to refuse it.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes)
        : bytes_(bytes)
    {
    }

    [[nodiscard]] std::size_t size() const { return bytes_.size(); }
    // Whether count bytes from at lie inside, with no overflow whatever the two are.
    [[nodiscard]] bool holds(std::uint64_t at, std::uint64_t count) const
    {
        return at <= bytes_.size() && count <= bytes_.size() - at;
    }

    [[nodiscard]] std::uint32_t u8(std::uint64_t at) const { return le(at, 1); }
    [[nodiscard]] std::uint32_t le16(std::uint64_t at) const { return le(at, 2); }
    [[nodiscard]] std::uint32_t le32(std::uint64_t at) const { return le(at, 4); }
    [[nodiscard]] std::uint32_t be16(std::uint64_t at) const { return (u8(at) << 8) | u8(at + 1); }

private:
    [[nodiscard]] std::uint32_t le(std::uint64_t at, unsigned count) const
    {
        if (!holds(at, count))
            return 0;
        std::uint32_t value = 0;
        for (unsigned i = count; i-- > 0;)
            value = (value << 8) | bytes_[static_cast<std::size_t>(at) + i];
        return value;
    }

    std::span<const std::uint8_t> bytes_;
};

} // namespace velkrin
