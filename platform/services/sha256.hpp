// SHA-256 (FIPS 180-4), for the in-memory backend's password hashes.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace fg {

std::array<std::uint8_t, 32> sha256(const std::string& data);
std::string hex(const std::array<std::uint8_t, 32>& digest);

} // namespace fg
