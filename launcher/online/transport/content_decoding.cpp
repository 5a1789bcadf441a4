#include "online/transport/content_decoding.h"

#include <zlib.h>

#include <string>

#include "base/ascii_case.h"

namespace {

// Decoded bytes are handed on in pieces of this size.
constexpr std::size_t kOutputBlock = 64 * 1024;

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

ContentEncoding ParseContentEncoding(std::string_view value) {
    value = Trim(value);
    if (value.empty() || EqualsIgnoringCase(value, "identity")) return ContentEncoding::identity;
    if (EqualsIgnoringCase(value, "gzip") || EqualsIgnoringCase(value, "x-gzip"))
        return ContentEncoding::gzip;
    if (EqualsIgnoringCase(value, "deflate")) return ContentEncoding::deflate;
    return ContentEncoding::unknown;
}

struct ContentDecoder::Inflater {
    z_stream stream{};
    bool started = false;  // inflateInit2 ran: the format is known
    bool ended = false;    // the data's end mark has come
    std::string head;      // deflate: the first bytes, until the format shows
    char output[kOutputBlock];
    ~Inflater() {
        if (started) inflateEnd(&stream);
    }
};

ContentDecoder::ContentDecoder(ContentEncoding encoding, Sink sink)
    : encoding_(encoding), sink_(std::move(sink)) {
    if (encoding_ != ContentEncoding::identity) inflater_ = std::make_unique<Inflater>();
}

ContentDecoder::~ContentDecoder() = default;

ContentDecoder::Status ContentDecoder::Add(std::string_view bytes) {
    if (encoding_ == ContentEncoding::identity)
        return bytes.empty() || sink_(bytes) ? Status::ok : Status::sinkFailed;
    Inflater& in = *inflater_;
    if (bytes.empty()) return Status::ok;
    if (in.ended) return Status::damaged;
    std::string head;
    if (!in.started) {
        // 16 + 15: the gzip wrapper only. For deflate the first two bytes
        // tell the zlib wrapper (a header whose check holds) from raw data.
        int windowBits = 16 + MAX_WBITS;
        if (encoding_ == ContentEncoding::deflate) {
            in.head.append(bytes);
            if (in.head.size() < 2) return Status::ok;
            unsigned char cmf = static_cast<unsigned char>(in.head[0]);
            unsigned char flg = static_cast<unsigned char>(in.head[1]);
            bool zlibWrapper = (cmf & 0x0F) == Z_DEFLATED && (cmf * 256 + flg) % 31 == 0;
            windowBits = zlibWrapper ? MAX_WBITS : -MAX_WBITS;
            head.swap(in.head);
            bytes = head;
        }
        if (inflateInit2(&in.stream, windowBits) != Z_OK) return Status::damaged;
        in.started = true;
    }
    in.stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    in.stream.avail_in = static_cast<uInt>(bytes.size());
    for (;;) {
        in.stream.next_out = reinterpret_cast<Bytef*>(in.output);
        in.stream.avail_out = sizeof in.output;
        int result = inflate(&in.stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
            return Status::damaged;
        std::size_t produced = sizeof in.output - in.stream.avail_out;
        if (produced > 0 && !sink_(std::string_view(in.output, produced)))
            return Status::sinkFailed;
        if (result == Z_STREAM_END) {
            in.ended = true;
            // Bytes after the end mark are no part of the file.
            return in.stream.avail_in > 0 ? Status::damaged : Status::ok;
        }
        // All input taken and nothing held back; or no progress without more input.
        if ((in.stream.avail_in == 0 && in.stream.avail_out > 0) || result == Z_BUF_ERROR) break;
    }
    return Status::ok;
}

bool ContentDecoder::Finished() const {
    return encoding_ == ContentEncoding::identity || inflater_->ended;
}
