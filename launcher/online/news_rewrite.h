#pragma once
// The rewrite that makes a downloaded news page work from its local copy.
//
// The page is split into tokens: each delimiter byte (TAB, LF, space, double
// quote, "=") is a token of its own, and each run of other bytes between
// them is one token. None of the delimiters can be the trail byte of a code
// page 932 character, so Japanese text passes through whole. Two rules look
// at the tokens:
// - href (any ASCII case), then delimiters, then a value that begins with
//   "../": the news base is put in front of the value (the "../" stays).
// - target (any ASCII case), then delimiters, then _top or _parent (any
//   ASCII case): the value becomes "_brank".
// Everything else, text after the last delimiter included, is written back
// unchanged. The page then gets the comment that makes the browser treat the
// local copy as a page of the Internet zone, unless it begins with such a
// comment already; a second pass therefore changes nothing.
//
// Line ends follow the platform's text-mode files, done here explicitly so
// that every build agrees: CR LF is read as LF, and every LF is written as
// CR LF. A page with CR LF line ends keeps them byte for byte; a page with LF
// line ends comes back with CR LF.
#include <string>
#include <string_view>

// The comment that marks a stored page as coming from the Internet zone.
inline constexpr char kInternetZoneMark[] = "<!-- saved from url=(0014)about:internet -->";

// The news URL up to and including its last "/"; empty when it has none.
std::string NewsBase(std::string_view newsUrl);

// The rewritten file bytes of a page whose file bytes are page.
std::string RewriteNewsPage(std::string_view page, std::string_view newsBase);

// Rewrites the page stored at path in place, with the base of newsUrl.
// Returns false, leaving the file as it was, when it cannot be read, or does
// not fit in memory; false too when it cannot be written back.
bool RewriteNewsFile(const char* path, const char* newsUrl);

// RewriteNewsFile with the news address of launcher.ini.
bool RewriteNews(const char* path);
