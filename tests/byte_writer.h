// SPDX-License-Identifier: MIT
#pragma once

// Writes files byte by byte, for tests that build pictures the way a format describes them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace velkrin::testing {

using Bytes = std::vector<std::uint8_t>;

class ByteWriter {
public:
    ByteWriter& byte(std::uint32_t value)
    {
        bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
        return *this;
    }
    ByteWriter& raw(std::initializer_list<std::uint32_t> values)
    {
        for (const std::uint32_t v : values)
            byte(v);
        return *this;
    }
    ByteWriter& raw(const Bytes& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    ByteWriter& le(std::uint32_t value, int size)
    {
        for (int i = 0; i < size; ++i)
            byte(value >> (8 * i));
        return *this;
    }
    ByteWriter& be(std::uint32_t value, int size)
    {
        for (int i = size - 1; i >= 0; --i)
            byte(value >> (8 * i));
        return *this;
    }
    // Pads with zeros up to the given length.
    ByteWriter& padTo(std::size_t length)
    {
        if (bytes.size() < length)
            bytes.resize(length, 0);
        return *this;
    }
    [[nodiscard]] std::size_t size() const { return bytes.size(); }

    Bytes bytes;
};

// The bytes with a little-endian field overwritten.
inline Bytes patchedLe(Bytes bytes, std::size_t at, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.at(at + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
    return bytes;
}

inline Bytes firstBytes(const Bytes& bytes, std::size_t count)
{
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(count, bytes.size()))};
}

} // namespace velkrin::testing
