#pragma once
// The news pane's page: the stored news file, or a short no-news text, and
// the refresh that downloads and rewrites the stored file.
#include <windows.h>

#include <cstddef>

// Shows DataDirectory + "news.htm", else the copy in the launcher's folder,
// as a file:// address; with neither, the text ニュースはありません.
// Nothing when the news pane holds no browser.
void ShowNews(HWND dialog);

// The address that ShowNews navigates to, into url (1024 bytes serve).
void ChooseNewsAddress(char* url, std::size_t size);

// Rewrites the page downloaded (news_rewrite.h, with the base of newsUrl)
// into a temporary file beside newsFile, which replaces newsFile only when
// the whole rewritten page is written. Any failure (the page cannot be read,
// the disk is full) leaves newsFile as it was: the stored page is never one
// without its mark, nor one cut short. False then.
bool StoreRewrittenNews(const char* downloaded, const char* newsFile, const char* newsUrl);

// Downloads the news address of launcher.ini into DataDirectory + "news.new",
// stores it rewritten as DataDirectory + "news.htm" (StoreRewrittenNews),
// removes "news.new" and shows the page. A failed download or rewrite leaves
// the page stored before, which is shown.
void RefreshNews(HWND dialog);
