/*
 * Checks which Content-Encoding values ParseContentEncoding accepts and that ContentDecoder
 * returns the original bytes whatever piece size it is fed. Decode feeds a body piece by piece,
 * stops at the first status other than ok, and records that status, whether the decoder reached
 * the end of the data, and what reached the sink. The cases pair Compress's second argument 31
 * with gzip, 15 with the zlib format and -15 with raw data.
 */
#include "online/transport/content_decoding.h"

#include <gtest/gtest.h>

#include <string>

#include "deflate_text.h"

namespace {

struct Decoded {
    ContentDecoder::Status status = ContentDecoder::Status::ok;
    bool finished = false;
    std::string text;
};

// Decodes body in pieces of piece bytes.
Decoded Decode(ContentEncoding encoding, const std::string& body, std::size_t piece) {
    Decoded decoded;
    // The sink appends every piece and always accepts, so only the decoder can stop the run.
    ContentDecoder decoder(encoding, [&](std::string_view bytes) {
        decoded.text.append(bytes);
        return true;
    });
    // Feeding stops after the first piece that is not ok, so the rest of the body is never
    // offered.
    for (std::size_t at = 0; at < body.size() && decoded.status == ContentDecoder::Status::ok;
         at += piece)
        decoded.status = decoder.Add(std::string_view(body).substr(at, piece));
    // Finished is read after the loop, so a body cut short ends with an ok status but reports
    // false.
    decoded.finished = decoder.Finished();
    return decoded;
}

TEST(ContentDecoding, TheEncodingsAServerNames) {
    struct Case {
        const char* value;
        ContentEncoding encoding;
    } cases[] = {
        {"", ContentEncoding::identity},        {"identity", ContentEncoding::identity},
        {"gzip", ContentEncoding::gzip},        {" GZIP ", ContentEncoding::gzip},
        {"x-gzip", ContentEncoding::gzip},      {"deflate", ContentEncoding::deflate},
        {"br", ContentEncoding::unknown},       {"compress", ContentEncoding::unknown},
        {"gzip, br", ContentEncoding::unknown},
    };
    // Matching ignores case and surrounding blanks; a list of encodings or one that is not handled
    // gives unknown, not identity.
    for (const Case& c : cases) EXPECT_EQ(ParseContentEncoding(c.value), c.encoding) << c.value;
}

TEST(ContentDecoding, BodiesComeOutAsThePublishersFile) {
    std::string file;
    // The file is 20000 lines of numbers below 1000: i = 2 gives 15838 % 1000 = 838.
    for (int i = 0; i < 20000; ++i) file += "line " + std::to_string(i * 7919 % 1000) + "\r\n";
    std::string gzip = Compress(file, 31);
    struct Case {
        const char* name;
        ContentEncoding encoding;
        std::string body;
        std::size_t piece;
        ContentDecoder::Status status;
        bool finished;
        std::string text;  // what the sink received
    } cases[] = {
        {"identity", ContentEncoding::identity, file, 4096, ContentDecoder::Status::ok, true, file},
        {"gzip at once", ContentEncoding::gzip, gzip, gzip.size(), ContentDecoder::Status::ok, true,
         file},
        {"gzip a byte at a time", ContentEncoding::gzip, gzip, 1, ContentDecoder::Status::ok, true,
         file},
        {"deflate in the zlib format", ContentEncoding::deflate, Compress(file, 15), 1000,
         ContentDecoder::Status::ok, true, file},
        {"deflate as raw data", ContentEncoding::deflate, Compress(file, -15), 1,
         ContentDecoder::Status::ok, true, file},
        {"empty gzip file", ContentEncoding::gzip, Compress("", 31), 100,
         ContentDecoder::Status::ok, true, ""},
        {"gzip cut short", ContentEncoding::gzip, gzip.substr(0, gzip.size() / 2), 500,
         ContentDecoder::Status::ok, false, ""},
        {"bytes after the gzip data", ContentEncoding::gzip, gzip + "x", gzip.size() + 1,
         ContentDecoder::Status::damaged, true, file},
        {"not gzip at all", ContentEncoding::gzip, file, 4096, ContentDecoder::Status::damaged,
         false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded decoded = Decode(c.encoding, c.body, c.piece);
        // Bytes after a complete gzip stream give damaged, yet finished is true and the whole file
        // has reached the sink.
        EXPECT_EQ(decoded.status, c.status);
        EXPECT_EQ(decoded.finished, c.finished);
        // Text is compared only for finished cases, since a truncated or rejected body may have
        // produced any amount of output.
        if (c.finished) {
            EXPECT_TRUE(decoded.text == c.text) << decoded.text.size() << " bytes";
        }
    }
}

TEST(ContentDecoding, ASinkThatRefusesStopsTheDecoding) {
    ContentDecoder decoder(ContentEncoding::gzip, [](std::string_view) { return false; });
    // A sink that returns false makes Add report sinkFailed, here within the one piece fed.
    EXPECT_EQ(decoder.Add(Compress("some text", 31)), ContentDecoder::Status::sinkFailed);
}

}  // namespace
