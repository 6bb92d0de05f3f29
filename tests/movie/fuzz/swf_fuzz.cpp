// Fuzz target for both movie header readers: the platform's (with inflation of compressed movies) and the
// header reader over a memory mapping. Built with clang only:
//   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang && ninja -C build-fuzz fuzz_swf_readers
//   build-fuzz/tests/fuzz_swf_readers -max_total_time=60
#include "overlays/clsSWFHeaderParser.h"
#include "platform/movie/swf_header.h"
#include <QByteArray>
#include <QString>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    station::SwfInfo info = station::readSwfInfo(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    (void)info.widthPixels();

    if (size == 0) return 0;   // an empty file only leads to the operator's message box
    int fd = memfd_create("swf", MFD_CLOEXEC);
    if (fd < 0) return 0;
    if (write(fd, data, size) == ssize_t(size)) {
        station::clsSWFHeaderParser p;
        p.OpenSwf(QStringLiteral("/proc/self/fd/") + QString::number(fd));
        volatile long sum = p.CompressionState() + p.Version() + long(p.DecompressedLength()) + p.WidthDimension()
                            + p.HeightDimension() + p.FrameRate() + p.FrameCount();
        (void)sum;
    }
    close(fd);
    return 0;
}
