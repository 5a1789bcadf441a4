#pragma once
// The body as the publisher's file, whatever Content-Encoding a server or a
// CDN put on it although the launcher asked for none: gzip and deflate are
// inflated (zlib), identity passes as it is; any other encoding cannot be
// decoded, and the download fails rather than store encoded bytes.
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

enum class ContentEncoding {
    identity,  // no Content-Encoding header, or "identity"
    gzip,      // "gzip" or "x-gzip"
    deflate,   // "deflate": the zlib format, or the raw deflate data some servers send
    unknown,   // anything else ("br", "compress", a list of several, ...)
};

// The encoding a Content-Encoding value names (letter case and blanks around
// it ignored); an empty value is identity.
ContentEncoding ParseContentEncoding(std::string_view value);

class ContentDecoder {
  public:
    // Takes the decoded bytes; false stops the decoding (a write failed).
    using Sink = std::function<bool(std::string_view)>;

    // encoding must not be unknown.
    ContentDecoder(ContentEncoding encoding, Sink sink);
    ~ContentDecoder();
    ContentDecoder(const ContentDecoder&) = delete;
    ContentDecoder& operator=(const ContentDecoder&) = delete;

    enum class Status {
        ok,         // taken; more may follow
        damaged,    // not data of the encoding, or bytes after its end
        sinkFailed  // the sink refused decoded bytes
    };
    // Decodes the next bytes of the body as they arrived.
    Status Add(std::string_view bytes);
    // True when the encoded data has ended as its format says it must (for
    // identity: always), so that the body is whole.
    bool Finished() const;

  private:
    struct Inflater;
    ContentEncoding encoding_;
    Sink sink_;
    std::unique_ptr<Inflater> inflater_;
};
