// Fuzz target for both movie header readers and the whole-movie check: the platform's (with unpacking of zlib and
// LZMA movies) and the overlays' header reader over a file. Built with clang only:
//   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang && ninja -C build-fuzz fuzz_swf_readers
//   build-fuzz/tests/fuzz_swf_readers -max_total_time=60
#include "overlays/clsSWFHeaderParser.h"
#include "platform/movie/swf_check.h"
#include "platform/movie/swf_header.h"
#include <QByteArray>
#include <QString>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The input as the packed part of an LZMA movie: its first 5 bytes are the properties, the rest the data, so that
// every input reaches the LZMA decoder without first having to find the "ZWS" signature.
void asLzmaMovie(const QByteArray& input)
{
    QByteArray movie("ZWS\x0d", 4);
    quint32 length = input.size() >= 9 ? quint32(uint8_t(input[5])) << 10 : 0;   // sometimes 0: length unknown
    for (int i = 0; i < 4; ++i) movie.append(char(length >> (8 * i)));
    for (int i = 0; i < 4; ++i) movie.append(char(input.size() >> (8 * i)));
    station::SwfInfo info = station::readSwfInfo(movie + input);
    (void)info.heightPixels();
    (void)station::checkSwfBytes(movie + input, info);
    if (input.size() >= 5)
        (void)station::unpackLzmaPrefix(input.constData(), input.constData() + 5, input.size() - 5, 256);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    station::SwfInfo info = station::readSwfInfo(input);
    (void)info.widthPixels();
    (void)station::checkSwfBytes(input, info);
    asLzmaMovie(input);

    if (size == 0) return 0;   // an empty file only leads to the operator's message box
    int fd = memfd_create("swf", MFD_CLOEXEC);
    if (fd < 0) return 0;
    if (write(fd, data, size) == ssize_t(size)) {
        station::clsSWFHeaderParser p;
        p.OpenSwf(QStringLiteral("/proc/self/fd/") + QString::number(fd));
        volatile long sum = p.CompressionState() + p.Version() + long(p.DecompressedLength()) + p.WidthDimension()
                            + p.HeightDimension() + p.FrameRate() + p.FrameCount();
        (void)sum;
        // The platform's reader goes through the file too.
        (void)station::readSwfInfoFile(QStringLiteral("/proc/self/fd/") + QString::number(fd)).frameCount;
    }
    close(fd);
    return 0;
}
