#pragma once
// Bounded readers over a byte range: bytes past the end read as 0 and set the overrun flag, so a short or hostile
// file can never make a reader leave its buffer.
#include <cstddef>
#include <cstdint>

namespace station::swf {

class ByteReader {
public:
    ByteReader(const unsigned char* data, std::size_t size) : d_(data), n_(size) {}
    std::size_t pos() const { return pos_; }
    std::size_t size() const { return n_; }
    std::size_t left() const { return pos_ < n_ ? n_ - pos_ : 0; }
    bool overrun() const { return overrun_; }
    void seek(std::size_t p) { pos_ = p; }
    void skip(std::size_t k)
    {
        if (k > left()) {
            overrun_ = true;
            pos_ = n_;
        } else {
            pos_ += k;
        }
    }
    uint8_t u8()
    {
        if (pos_ >= n_) { overrun_ = true; return 0; }
        return d_[pos_++];
    }
    uint16_t u16() { uint16_t a = u8(); return uint16_t(a | (u8() << 8)); }
    uint32_t u32() { uint32_t a = u16(); return a | (uint32_t(u16()) << 16); }

private:
    const unsigned char* d_;
    std::size_t n_, pos_ = 0;
    bool overrun_ = false;
};

// Bit fields, most significant bit of each byte first, as the movie format stores rectangles.
class BitReader {
public:
    BitReader(const unsigned char* data, std::size_t size, std::size_t startByte = 0)
        : d_(data), n_(size), bit_(startByte * 8) {}
    uint32_t ubits(int count)
    {
        uint32_t v = 0;
        for (int i = 0; i < count; ++i) {
            std::size_t byte = bit_ >> 3;
            unsigned b = byte < n_ ? (d_[byte] >> (7 - (bit_ & 7))) & 1u : (overrun_ = true, 0u);
            v = (v << 1) | b;
            ++bit_;
        }
        return v;
    }
    int32_t sbits(int count)
    {
        if (count <= 0) return 0;
        uint32_t v = ubits(count);
        if (count < 32 && (v & (1u << (count - 1)))) v |= ~0u << count;
        return int32_t(v);
    }
    std::size_t nextByte() const { return (bit_ + 7) >> 3; }
    bool overrun() const { return overrun_; }

private:
    const unsigned char* d_;
    std::size_t n_, bit_;
    bool overrun_ = false;
};

} // namespace station::swf
