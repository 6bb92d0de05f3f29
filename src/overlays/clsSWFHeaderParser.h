#pragma once
// Reads the fixed header of a Flash movie file straight from a read-only memory mapping of the file. Opening a
// file that cannot be opened or mapped tells the operator in a message box; the reader then reads all zero.
// The fields are taken as they stand: a compressed movie's fields after the length are compressed bytes.
#include <QString>
#include <cstddef>
#include <cstdint>

namespace station {

class clsSWFHeaderParser {
public:
    clsSWFHeaderParser() = default;
    ~clsSWFHeaderParser();   // unmaps the view, so the file is free again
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

    bool hasView() const { return view_ != nullptr; }

private:
    uint8_t byteAt(std::size_t offset) const;   // 0 past the end of the file or without a view
    void frameSize(uint32_t& xMin, uint32_t& xMax, uint32_t& yMin, uint32_t& yMax) const;
    void release();

    const unsigned char* view_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace station
