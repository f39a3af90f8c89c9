// The raw deflate stream of some bytes, as archive members hold them: the baseline the archive
// benchmarks inflate beside the game's reads.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <vector>

inline std::vector<std::uint8_t> RawDeflate(const std::vector<std::uint8_t>& data)
{
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(data.size())));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}
