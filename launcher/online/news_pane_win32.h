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

// Downloads the news address of launcher.ini into DataDirectory + "news.htm",
// rewrites it for its local copy (only when the download succeeded) and shows
// it. A failed download leaves the page stored before, which is shown.
void RefreshNews(HWND dialog);
