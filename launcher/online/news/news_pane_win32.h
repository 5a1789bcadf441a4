#pragma once
// The news pane's page: the stored news file, or a short no-news text, and
// the refresh that downloads and rewrites the stored file.
#include <windows.h>

#include <string>

#include "base/install_record.h"
#include "online/browser/browser_pane_win32.h"
#include "online/download/download_dialog_win32.h"

// Shows the data directory of record + "news.htm", else the copy in the
// launcher's folder, as a file:// address; with neither, the text
// ニュースはありません. Nothing when the pane holds no browser.
void ShowNews(const BrowserPane& pane, const InstallRecord& record);

// The address that ShowNews navigates to.
std::wstring ChooseNewsAddress(const InstallRecord& record);

// Rewrites the page downloaded (news_rewrite.h, with the base of newsUrl)
// into a temporary file beside newsFile, which replaces newsFile only when
// the whole rewritten page is written. Any failure (the page cannot be read,
// the disk is full) leaves newsFile as it was: the stored page is never one
// without its mark, nor one cut short. False then.
bool StoreRewrittenNews(const std::wstring& downloaded, const std::wstring& newsFile,
                        const char* newsUrl);

// Downloads newsUrl (the news address of launcher.ini, 932 text, whose bytes
// also make the base of the rewrite) into a temporary file of the
// launcher's (temporary_file_win32.h) in the data directory, stores it
// rewritten as the data directory + "news.htm" (StoreRewrittenNews),
// removes the temporary file and shows the page in pane. A failed download
// or rewrite leaves the page stored before, which is shown; the download's
// messages name news.htm. The download dialog is owned by dialog.
void RefreshNews(HWND dialog, const BrowserPane& pane, const InstallRecord& record,
                 const char* newsUrl, const DownloadSetup& downloads);
