// A body comes from the network with whatever Content-Encoding a server puts
// on it: any bytes, split anywhere, must decode or be refused, never crash,
// and a body that decodes must decode the same however it arrived.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "online/transport/content_decoding.h"

namespace {

struct Result {
    ContentDecoder::Status status = ContentDecoder::Status::ok;
    bool finished = false;
    std::string text;
};

Result Decode(ContentEncoding encoding, std::string_view body, std::size_t piece) {
    Result result;
    ContentDecoder decoder(encoding, [&](std::string_view bytes) {
        result.text.append(bytes);
        return result.text.size() < (64u << 20);  // a bomb stops as a full disk would
    });
    for (std::size_t at = 0; at < body.size() && result.status == ContentDecoder::Status::ok;
         at += piece)
        result.status = decoder.Add(body.substr(at, piece));
    result.finished = decoder.Finished();
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the encoding and the size of the pieces.
    ContentEncoding encoding = data[0] & 1 ? ContentEncoding::gzip : ContentEncoding::deflate;
    std::size_t piece = 1 + (data[0] >> 1);
    std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    Result whole = Decode(encoding, body, body.size() + 1);
    Result split = Decode(encoding, body, piece);
    if (whole.status == ContentDecoder::Status::ok && whole.finished &&
        (split.status != whole.status || !split.finished || split.text != whole.text))
        std::abort();
    return 0;
}
