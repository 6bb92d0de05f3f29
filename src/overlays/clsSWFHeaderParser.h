#pragma once
// Reads the fixed header of a Flash movie file ("FWS" or "CWS"): OpenSwf copies the header's bytes out of the file
// and lets the file go. A path that names no regular file (missing, a folder, a FIFO, a device), an empty file or
// a file that cannot be read is told to the operator in a notice, which waits for no one; the reader then reads
// all zero.
// The fields are taken as they stand: a compressed movie's fields after the length are compressed bytes.
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>

namespace station {

class clsSWFHeaderParser {
public:
    clsSWFHeaderParser() = default;
    clsSWFHeaderParser(const clsSWFHeaderParser&) = delete;
    clsSWFHeaderParser& operator=(const clsSWFHeaderParser&) = delete;

    bool CompressionState() const;        // byte 0 is "C"
    int Version() const;                  // byte 3
    uint32_t DecompressedLength() const;  // bytes 4 to 7
    int WidthDimension() const;           // pixels, rounded half to even
    int HeightDimension() const;
    int FrameRate() const;                // whole frames per second
    int FrameCount() const;
    void OpenSwf(const QString& Path);

    // True once OpenSwf has read the file's header.
    bool hasView() const { return open_; }

private:
    uint8_t byteAt(std::size_t offset) const;   // 0 past the end of the file or with nothing read
    void frameSize(uint32_t& xMin, uint32_t& xMax, uint32_t& yMin, uint32_t& yMax) const;

    std::array<unsigned char, 21> head_{};      // bytes 0 to 20: up to the frame count
    std::size_t size_ = 0;
    bool open_ = false;
};

} // namespace station
