#pragma once
// The news pane's page: the stored news file, or a short no-news text.
#include <windows.h>

#include <cstddef>

// Shows DataDirectory + "news.htm", else the copy in the launcher's folder,
// as a file:// address; with neither, the text ニュースはありません.
// Nothing when the news pane holds no browser.
void ShowNews(HWND dialog);

// The address that ShowNews navigates to, into url (1024 bytes serve).
void ChooseNewsAddress(char* url, std::size_t size);
