#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tunewright {

// SHA-256 (FIPS 180-4), fed in pieces so that a file of any size can be hashed while it is
// copied. The backups keep one per file to tell a kept file from one changed since.
class Sha256 {
public:
    Sha256();
    void update(std::string_view bytes);
    // The digest as 64 lower-case hex digits. The hash is finished afterwards.
    std::string hex();

private:
    void block(const unsigned char* data);

    std::array<std::uint32_t, 8> state_;
    std::array<unsigned char, 64> buffer_{};
    std::size_t buffered_ = 0;
    std::uint64_t length_ = 0;  // bytes fed so far
};

}  // namespace tunewright
