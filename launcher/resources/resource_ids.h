#pragma once
// The fixed ids of the launcher's resources and dialog controls, shared by
// launcher.rc, the code and the tests. Plain macros, because the resource
// compiler reads this file too.

// Dialog templates.
#define IDD_MAIN 101      // the main launcher dialog
#define IDD_DOWNLOAD 115  // the download progress dialog
#define IDD_BANNER 120    // the floating banner window

// Artwork.
#define IDB_HOME_PAGE 109      // the home-page picture, 200 x 40 pixels (96 DPI)
#define IDB_HOME_PAGE_150 110  // the same drawn at 300 x 60 pixels (144 DPI)
#define IDB_HOME_PAGE_200 111  // the same drawn at 400 x 80 pixels (192 DPI)
#define IDI_LAUNCHER 117       // the launcher's icon group: 16 and 32 pixels

// Controls of the main dialog, in template (and tab) order.
#define IDC_START_GAME 1014          // start or install the game
#define IDC_FULL_SCREEN 1016         // saved option byte 1
#define IDC_HARDWARE_CHECK 1017      // saved option byte 2
#define IDC_ONLINE_UPDATE 1013       // the update check
#define IDC_UNINSTALL 1011           // the Windows Installer maintenance run
#define IDC_DIRECTX_DIAGNOSTIC 1012  // the DirectX diagnostic tool
#define IDC_EXIT 1010                // ends the dialog
#define IDC_REFRESH 1008             // download the news and the banner picture
#define IDC_REFRESH_AT_START 1007    // saved option byte 0
#define IDC_HOME_PAGE 1021           // the picture of IDB_HOME_PAGE; opens the home page
#define HOME_PAGE_BOX_WIDTH 114      // the place of IDC_HOME_PAGE, in dialog units
#define HOME_PAGE_BOX_HEIGHT 27
#define IDC_NEWS_PANE 1005  // the hosted web-browser control
#define IDC_SETTINGS 1029   // the game's settings program

// Controls of the download dialog.
#define IDC_DOWNLOAD_PROGRESS 1027  // progress bar
#define IDC_DOWNLOAD_TEXT 1028      // the static text line

// Controls of the banner window.
#define IDC_BANNER_PANE 1030  // the hosted web-browser control

// Resources of other programs that the launcher loads.
#define ID_GAME_PROGRAM_ICON 101    // the game program's own icon
#define ID_HELP_PROGRAM_CURSOR 106  // the hand cursor of the system help program
