#pragma once
// The news pane's page: the stored news file, or a short no-news text.
#include <windows.h>

// Shows DataDirectory + "news.htm", else the copy in the launcher's folder,
// as a file:// address; with neither, the text ニュースはありません.
void ShowNews(HWND dialog);
