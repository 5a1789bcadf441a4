/*
 * Checks the single-line download summary written by FormatTransferLine, and the text
 * InternetErrorWords gives for WinINet error codes.
 */
#include "online/transport/transfer_report.h"

#include <gtest/gtest.h>

namespace {

TEST(TransferReport, OneLineWithTheReasonInWords) {
    TransferReport report;
    report.url = "http://a.example/news.htm";
    report.status = 200;
    report.bytes = 1234;
    report.seconds = 0.0504;
    EXPECT_EQ(FormatTransferLine(report),
              "download http://a.example/news.htm: 200, 1234 bytes, 0.050 s");
    report.status = 404;
    report.bytes = 0;
    report.failure = "404";
    EXPECT_EQ(FormatTransferLine(report),
              "download http://a.example/news.htm: 404, 0 bytes, 0.050 s, failed: 404");
    // Status 0 prints as "no answer". A known code gets words with its number in parentheses, and
    // an unknown code gets the generic text checked at the end.
    report.status = 0;
    report.failure = InternetErrorWords(12045);
    EXPECT_EQ(FormatTransferLine(report),
              "download http://a.example/news.htm: no answer, 0 bytes, 0.050 s, failed: TLS: "
              "certificate chain incomplete or untrusted (12045)");
    report.status = 206;
    report.bytes = 600;
    // A resumed transfer reports the bytes received after the kept offset. The 0.0504 seconds
    // prints with three decimals as 0.050.
    report.resumedAt = 400;
    report.failure = "";
    EXPECT_EQ(FormatTransferLine(report),
              "download http://a.example/news.htm: 206, 600 bytes after 400 kept, 0.050 s");
    EXPECT_EQ(InternetErrorWords(12999), "WinINet error 12999");
}

}  // namespace
