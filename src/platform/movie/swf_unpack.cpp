#include "swf_unpack.h"
#include <algorithm>
#include <cstdlib>
#include <lzma.h>
#include <memory>
#include <zlib.h>

namespace station::swf {

QString unpackZlib(const Reader& read, const Sink& sink)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return QStringLiteral("cannot unpack it");
    QByteArray in(kUnpackPiece, '\0'), out(kUnpackPiece, '\0');
    QString error;
    int rc = Z_OK;
    while (rc != Z_STREAM_END && error.isEmpty()) {
        if (z.avail_in == 0) {
            const qsizetype got = read(in.data(), in.size());
            if (got <= 0) break;   // the input ends before the packed data does: the body comes out short
            z.next_in = reinterpret_cast<Bytef*>(in.data());
            z.avail_in = uInt(got);
        }
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) error = QStringLiteral("its packed data is damaged");
        else if (!sink(out.constData(), out.size() - qsizetype(z.avail_out))) break;
    }
    inflateEnd(&z);
    return error;
}

QString unpackLzma(const Reader& read, const uchar props[5], quint64 reach, const Sink& sink)
{
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    if (lzma_properties_decode(&filters[0], nullptr, props, 5) != LZMA_OK)
        return QStringLiteral("its LZMA settings are damaged");
    filters[0].id = LZMA_FILTER_LZMA1EXT;
    auto* opt = static_cast<lzma_options_lzma*>(filters[0].options);
    // Nothing in a body can reach further back than the body is long: a smaller dictionary decodes it alike.
    opt->dict_size = uint32_t(std::max<quint64>(LZMA_DICT_SIZE_MIN, std::min<quint64>(opt->dict_size, reach)));
    // The length is left open, so that data going on past the declared length is seen.
    opt->ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
    opt->ext_size_low = opt->ext_size_high = UINT32_MAX;
    lzma_stream z = LZMA_STREAM_INIT;
    lzma_ret rc = lzma_raw_decoder(&z, filters);
    free(opt);
    if (rc != LZMA_OK) return QStringLiteral("cannot unpack it");
    QByteArray in(kUnpackPiece, '\0'), out(kUnpackPiece, '\0');
    QString error;
    bool inputDone = false;
    while (rc == LZMA_OK) {
        if (z.avail_in == 0 && !inputDone) {
            const qsizetype got = read(in.data(), in.size());
            inputDone = got <= 0;
            z.next_in = reinterpret_cast<const uint8_t*>(in.constData());
            z.avail_in = std::size_t(std::max<qsizetype>(got, 0));
        }
        z.next_out = reinterpret_cast<uint8_t*>(out.data());
        z.avail_out = std::size_t(out.size());
        rc = lzma_code(&z, inputDone ? LZMA_FINISH : LZMA_RUN);
        if (!sink(out.constData(), out.size() - qsizetype(z.avail_out))) break;
        // Data without an end marker ends where the input does: whether that was the whole body is judged after.
        if (inputDone && z.avail_out == std::size_t(out.size())) break;
    }
    if (rc == LZMA_MEM_ERROR || rc == LZMA_MEMLIMIT_ERROR) error = QStringLiteral("cannot unpack it");

    lzma_end(&z);
    return error;
}

Reader bytesReader(const QByteArray& bytes, qsizetype from)
{
    auto at = std::make_shared<qsizetype>(std::clamp<qsizetype>(from, 0, bytes.size()));
    return [bytes, at](char* d, qsizetype n) {
        const qsizetype k = std::min(n, bytes.size() - *at);
        std::copy_n(bytes.constData() + *at, k, d);
        *at += k;
        return k;
    };
}

} // namespace station::swf
