/*
 * Tests ParseSignerList, which reads a comma-separated list of 64-digit SHA-256 fingerprints, and
 * ListsSigner, which matches a 32-byte digest against the list. A list that reads whole is
 * accepted in any letter case and with blanks around entries or between digit pairs, up to eight
 * entries. Any flaw anywhere leaves the list empty, so nothing matches.
 */
#include "online/update/signer_list.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

const std::string kFirst = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
const std::string kSecond = "ffeeddccbbaa99887766554433221100ffeeddccbbaa99887766554433221100";

// first matches kFirst byte for byte: byte i is (i%16)*0x11, so byte 2 is 0x22, as in the digits
// "22". second is its complement and matches kSecond. other differs from first only in the last
// bit.
struct Fingerprints {
    std::uint8_t first[kSha256Size], second[kSha256Size], other[kSha256Size];
    Fingerprints() {
        for (std::size_t i = 0; i < kSha256Size; ++i) {
            first[i] = static_cast<std::uint8_t>((i % 16) * 0x11);
            second[i] = static_cast<std::uint8_t>(0xFF - first[i]);
            other[i] = first[i];
        }
        other[kSha256Size - 1] ^= 1;
    }
};

TEST(SignerList, FingerprintsReadWhateverTheirCaseAndBlanks) {
    std::string grouped;  // "ff ee dd ...", as the system shows a thumbprint
    for (std::size_t i = 0; i < kSecond.size(); i += 2) grouped += kSecond.substr(i, 2) + " ";
    std::string upper = kFirst;
    for (char& c : upper) c = static_cast<char>(std::toupper(c));
    // kFirst plus seven copies of kSecond makes eight entries, the most that are accepted. Nine
    // entries are refused in the next test.
    std::string eight = kFirst;
    for (int i = 0; i < 7; ++i) eight += "," + kSecond;
    struct Case {
        const char* name;
        std::string text;
        std::size_t count;
        bool first, second;
    } cases[] = {
        {"one", kFirst, 1, true, false},
        {"upper case", upper, 1, true, false},
        {"two, blanks and a tab around and inside", " " + kFirst + " ,\t" + grouped, 2, true, true},
        {"eight", eight, 8, true, true},
    };
    Fingerprints f;
    for (const Case& c : cases) {
        SignerList list;
        ASSERT_TRUE(ParseSignerList(c.text.c_str(), list)) << c.name;
        EXPECT_EQ(list.count, c.count) << c.name;
        EXPECT_EQ(ListsSigner(list, f.first), c.first) << c.name;
        EXPECT_EQ(ListsSigner(list, f.second), c.second) << c.name;
        EXPECT_FALSE(ListsSigner(list, f.other)) << c.name;
    }
}

TEST(SignerList, AListThatDoesNotReadWholeTrustsNobody) {
    std::string nine = kFirst;
    for (int i = 0; i < 8; ++i) nine += "," + kSecond;
    std::string colons;  // "00:11:22:...", as openssl prints a fingerprint
    for (std::size_t i = 0; i < kFirst.size(); i += 2)
        colons += (i ? ":" : "") + kFirst.substr(i, 2);
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"blanks only", "  "},
        {"63 digits", kFirst.substr(1)},
        {"65 digits", kFirst + "0"},
        {"not hexadecimal", kFirst.substr(1) + "g"},
        {"colons", colons},
        {"a good one, then a bad one", kFirst + "," + kSecond.substr(1)},
        {"trailing comma", kFirst + ","},
        {"empty entry between two", kFirst + ",," + kSecond},
        {"semicolon", kFirst + ";" + kSecond},
        {"nine", nine},
    };
    Fingerprints f;
    for (const Case& c : cases) {
        SignerList list;
        EXPECT_FALSE(ParseSignerList(c.text.c_str(), list)) << c.name;
        // A refused list must also be left with count 0 rather than the entries read before the
        // flaw, as the case with a good entry followed by a bad one shows.
        EXPECT_EQ(list.count, 0u) << c.name;
        EXPECT_FALSE(ListsSigner(list, f.first)) << c.name;
    }
}

}  // namespace
